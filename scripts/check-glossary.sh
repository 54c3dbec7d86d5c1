#!/usr/bin/env bash
# Every pinyin field name in src/ (a table, list, field, label or choice named for the control
# that held it: ListView_…, Edit_…, Label_…) must be explained in docs/glossary.md.
# Prints the names that are not and exits 1 when there are any.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
glossary="$root/docs/glossary.md"
pattern='\b(sui)?(ListView|ListBox|Edit1?|suiEdit|Label|suiRadioButton|CheckBox|Image)_[A-Za-z0-9_]+\b|\bForm[0-9]+\b'
missing=0
while read -r name; do
  if ! grep -q "\`$name\`" "$glossary"; then
    echo "not in docs/glossary.md: $name"
    missing=1
  fi
done < <(grep -rhoE "$pattern" "$root/src" | sort -u)
exit "$missing"
