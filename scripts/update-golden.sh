#!/usr/bin/env bash
# Regenerates the golden pages of tests/fixtures/golden from their projects with
# the resources in resources/. Run it after a deliberate change of a template or
# generator, then read the diff before committing it.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/bin/mailquill-cli
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for project in tests/fixtures/golden/*.qvf; do
  base=${project%.qvf}
  for type in 0 1; do
    name=$([ "$type" = 0 ] && echo standard || echo bootstrap)
    "$cli" export "$project" --form-type "$type" --form-id 1234567 --language Deutsch \
      --app-folder resources --data-folder "$data" -o "$base.$name.html"
  done
done
echo "golden pages written"
