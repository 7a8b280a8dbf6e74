import js from '@eslint/js';
import globals from 'globals';
import tseslint from 'typescript-eslint';

// Service, customer and AI text must always land as text nodes.
const semHtmlCru = [
  {
    selector: "MemberExpression[property.name='innerHTML']",
    message: 'Use text nodes; innerHTML is not allowed.',
  },
  {
    selector: "MemberExpression[property.name='outerHTML']",
    message: 'Use text nodes; outerHTML is not allowed.',
  },
  {
    selector: "CallExpression[callee.property.name='insertAdjacentHTML']",
    message: 'Use text nodes; insertAdjacentHTML is not allowed.',
  },
  {
    selector: "JSXAttribute[name.name='dangerouslySetInnerHTML']",
    message: 'Use text nodes; dangerouslySetInnerHTML is not allowed.',
  },
  {
    selector: "Property[key.name='dangerouslySetInnerHTML']",
    message: 'Use text nodes; dangerouslySetInnerHTML is not allowed.',
  },
  {
    selector: 'ImportExpression',
    message: 'The bundle is a single script: no dynamic import().',
  },
];

// One-way UI layers. ui/kit imports nothing of ours; a feature imports the
// core only through its entry (ui/core/index.ts), kit files freely (kit has no
// private parts), and another feature only through that feature's index.ts;
// only the shell (the rest of ui/core and ui/main.tsx) imports features.
const FEATURES = ['account', 'discord', 'inicio', 'store', 'robux', 'sales', 'ai', 'guide'];
const todas = FEATURES.join('|');
const nadaNosso = {
  regex: `(^|/)(core|testes|main|${todas})(/|$)`,
  message: 'ui/kit is the bottom layer: it imports nothing of ours.',
};
const soEntradaDoCore = {
  regex: '(^|/)core/(?!index$).+',
  message: 'Features use the core only through its entry (ui/core, i.e. ui/core/index.ts).',
};
const semFeatures = {
  regex: `(^|/)(${todas})(/|$)`,
  message: 'Only the shell imports features; the core foundation stays below them.',
};
const soEntradaDe = (outras) => ({
  regex: `(^|/)(${outras.join('|')})/(?!index$).+`,
  message: 'Another feature is used only through its index.ts, never its insides.',
});
// The parts of ui/core its public entry exports: below the features.
const BASE_DO_CORE = [
  'api',
  'armazenamento',
  'assinatura',
  'cache',
  'chaves',
  'consulta',
  'consultas',
  'edicao',
  'eventos',
  'index',
  'largo',
  'sessao',
  'tela',
  'tema',
  'tipos',
  'versaoApp',
].map((f) => `ui/core/${f}.ts`);
const testes = ['**/*.test.ts', '**/*.test.tsx', 'ui/testes/**'];
const camadas = [
  {
    files: ['ui/kit/**'],
    ignores: testes,
    rules: { 'no-restricted-imports': ['error', { patterns: [nadaNosso] }] },
  },
  ...FEATURES.map((f) => ({
    files: [`ui/${f}/**`],
    ignores: testes,
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            soEntradaDoCore,
            soEntradaDe(FEATURES.filter((g) => g !== f)),
            { regex: '(^|/)(main|testes)(/|$)', message: 'Features do not import the shell.' },
          ],
        },
      ],
    },
  })),
  {
    files: [...BASE_DO_CORE, 'ui/core/Encaixe.tsx', 'ui/core/navegacao/contextoBot.ts'],
    rules: { 'no-restricted-imports': ['error', { patterns: [semFeatures] }] },
  },
];

export default tseslint.config(
  // ui/testes/camadas holds deliberately wrong imports that the layer test lints.
  { ignores: ['ui/dist/**', 'node_modules/**', 'build*/**', 'ui/testes/camadas/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommendedTypeChecked,
  {
    languageOptions: {
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname },
      globals: { ...globals.browser },
    },
    rules: {
      'no-restricted-syntax': ['error', ...semHtmlCru],
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_' },
      ],
    },
  },
  ...camadas,
  {
    files: ['tests/**', 'bench/**', 'ui/vite.config.ts', 'ui/vitest.config.ts', 'eslint.config.js'],
    languageOptions: { globals: { ...globals.node } },
    rules: {
      'no-restricted-syntax': [
        'error',
        ...semHtmlCru.filter((r) => r.selector !== 'ImportExpression'),
      ],
    },
  },
  {
    // Tests are not bundled: vi.mock may load a stand-in module with import().
    files: testes,
    rules: {
      'no-restricted-syntax': [
        'error',
        ...semHtmlCru.filter((r) => r.selector !== 'ImportExpression'),
      ],
    },
  },
  {
    files: ['**/*.js'],
    ...tseslint.configs.disableTypeChecked,
  },
);
