#pragma once
// The arguments of "solvane-cli album", read into the album's options. Every mistake gets a
// message before any work starts.
#include <QString>
#include <QStringList>

#include "render/album_options.h"

namespace solvane {

// Parses the arguments that follow "album". Throws Error with a message naming the argument
// at fault; the message never needs the usage text to be understood.
AlbumOptions parseAlbumArguments(const QStringList& arguments);

// The usage text of "solvane-cli album" (every option explained).
QString albumUsage();

}  // namespace solvane
