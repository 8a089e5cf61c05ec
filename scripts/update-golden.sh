#!/usr/bin/env bash
# Regenerates the golden pages of tests/fixtures/golden from their projects with
# the resources in resources/. Run it after a deliberate change of a template or
# generator, then read the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/bin/mailquill-cli
data=$(mktemp -d)
# The resources of the source tree, with the libraries the build copied beside the program.
app=$(mktemp -d)
trap 'rm -rf "$data" "$app"' EXIT
cp -r resources/. "$app"
ln -s "$PWD/build/bin/libraries" "$app/libraries"
for project in tests/fixtures/golden/*.qvf; do
  base=${project%.qvf}
  for type in 0 1; do
    name=$([ "$type" = 0 ] && echo standard || echo bootstrap)
    "$cli" export "$project" --form-type "$type" --form-id 1234567 --language Deutsch \
      --app-folder "$app" --data-folder "$data" -o "$base.$name.html"
    # A page that keeps its libraries beside it got them too; the golden page is enough.
    rm -rf "$base.${name}_files"
  done
done
echo "golden pages written"
