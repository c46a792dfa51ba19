#!/usr/bin/env bash
# Builds the browser version (scripts/web.sh --build-only) and runs its tests in Debian's
# chromium, headless (web/tests/*.test.js with Node's test runner; puppeteer-core as pinned by
# web/tests/package-lock.json). Needs no display: chromium draws WebGL2 with SwiftShader.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only
cd web/tests
# npm ci only when the lock file changed since the last install.
if ! cmp -s package-lock.json node_modules/.package-lock.json 2>/dev/null &&
    ! cmp -s package-lock.json node_modules/.installed-lock.json 2>/dev/null; then
    npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json node_modules/.installed-lock.json
fi
node --test --test-concurrency=1 ./*.test.js
