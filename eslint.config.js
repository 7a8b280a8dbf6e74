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

export default tseslint.config(
  { ignores: ['ui/dist/**', 'node_modules/**', 'build*/**'] },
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
    files: ['**/*.js'],
    ...tseslint.configs.disableTypeChecked,
  },
);
