#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata as the desktop's tools read
# them, and checks them against the program: the newest release is the project's
# version, and both name every language of the program's catalog.
# Usage: check-desktop-metadata.sh SOURCE_DIR APP_ID VERSION
set -euo pipefail
source_dir=$1
id=$2
version=$3
entry=$source_dir/resources/$id.desktop
metainfo=$source_dir/resources/$id.metainfo.xml
failures=0
fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# Errors, warnings and infos fail; only pedantic remarks (such as the capital in the id) pass.
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate fails"
grep -E '^[EWI]:' <<<"$report" >&2 && fail "appstreamcli has remarks on $metainfo"
# Hints (such as a further category to add) pass.
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate fails"
grep -E ': (error|warning): ' <<<"$report" >&2 && fail "desktop-file-validate has remarks on $entry"

newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || fail "$metainfo: the newest release is \"$newest\", the project's version $version"
newest=$(sed -n '1s/^keyhaven (\([^)]*\)).*/\1/p' "$source_dir/packaging/changelog")
[ "$newest" = "$version" ] || fail "packaging/changelog: the newest entry is \"$newest\", the project's version $version"

# The catalog's own codes for the languages AppStream and the desktop entry name by ISO code.
languages=$(python3 -c 'import json, sys; print("\n".join(json.load(open(sys.argv[1]))))' \
  "$source_dir/resources/languages.json" | sed 's/^cn$/zh_CN/; s/^esp$/es/; s/^jp$/ja/')
[ "$(sort <<<"$languages")" = "$(sed -n 's/.*<lang>\(.*\)<\/lang>.*/\1/p' "$metainfo" | sort)" ] ||
  fail "$metainfo: <languages> differs from the catalog's: $(echo $languages)"
for language in $languages; do
  [ "$language" = en ] && continue
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$language\]=" "$entry" || fail "$entry: no $key[$language]"
  done
  grep -q "<summary xml:lang=\"$language\">" "$metainfo" || fail "$metainfo: no summary in $language"
done
[ "$failures" -eq 0 ]
