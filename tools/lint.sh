#!/bin/sh
# Format and static checks for host and UI.
set -eu
cd "$(dirname "$0")/.."
arquivos=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.hpp' | grep -v '^node_modules/' || true)
if [ -n "$arquivos" ]; then
  echo "clang-format…"
  clang-format --dry-run -Werror $arquivos
fi
echo "tsc…"
npx tsc --noEmit -p .
echo "eslint…"
npx eslint --max-warnings 0 ui tests
