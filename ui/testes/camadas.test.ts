// @vitest-environment node
/**
 * The one-way layer rules of eslint.config.js, run on fixtures holding wrong
 * imports. Each fixture names (first line) the path it is linted as.
 */
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';
import tseslint from 'typescript-eslint';
import { describe, expect, it } from 'vitest';

const raiz = fileURLToPath(new URL('../..', import.meta.url));
// The fixtures are linted as files that do not exist, which the type-aware
// parser cannot open; the import rules need no types.
const eslint = new ESLint({ cwd: raiz, overrideConfig: tseslint.configs.disableTypeChecked });

async function restricoes(fixture: string): Promise<string[]> {
  const texto = readFileSync(new URL(`./camadas/${fixture}`, import.meta.url), 'utf8');
  const como = /^\/\/ como: (\S+)/.exec(texto)?.[1];
  if (!como) throw new Error(`${fixture}: sem a linha "como"`);
  const [r] = await eslint.lintText(texto, { filePath: `${raiz}${como}` });
  return (r?.messages ?? [])
    .filter((m) => m.ruleId === 'no-restricted-imports')
    .map((m) => m.message);
}

describe('layer rules', () => {
  it.each([
    ['feature-ponte.ts', "'../../core/ponte'"],
    ['feature-interno.ts', "'../../discord/versoes/ChipVersao'"],
    ['kit-core.ts', "'../core'"],
    ['base-feature.ts', "'../discord/versoes/consultas'"],
  ])('%s is rejected', async (fixture, importacao) => {
    const erros = await restricoes(fixture);
    expect(erros).toHaveLength(1);
    expect(erros[0]).toContain(importacao);
  });

  it('the core entry, kit files and another feature index pass', async () => {
    expect(await restricoes('feature-certo.ts')).toEqual([]);
  });
}, 60_000);
