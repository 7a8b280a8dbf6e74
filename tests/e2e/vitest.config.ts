import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

const raiz = fileURLToPath(new URL('../..', import.meta.url));

// End-to-end flows drive the real host (--servir), the emulator and Chromium:
// one file at a time, generous timeouts.
export default defineConfig({
  root: raiz,
  test: {
    environment: 'node',
    include: ['tests/e2e/**/*.e2e.ts', 'tests/e2e/**/*.test.ts'],
    fileParallelism: false,
    maxWorkers: 1,
    testTimeout: 90_000,
    hookTimeout: 90_000,
    passWithNoTests: true,
  },
});
