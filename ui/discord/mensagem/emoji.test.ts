import { describe, expect, it } from 'vitest';
import {
  EMOJIS_COMUNS,
  enderecoEmoji,
  lerEmoji,
  MARCAS,
  tokenMarca,
  trocarPorMarcas,
  type Emoji,
} from './emoji';

describe('reading an emoji value', () => {
  const ID = '123456789012345678';
  it.each<[string | null, Emoji]>([
    [null, { tipo: 'nenhum' }],
    ['', { tipo: 'nenhum' }],
    ['  none ', { tipo: 'nenhum' }],
    ['NULL', { tipo: 'nenhum' }],
    ['🔥', { tipo: 'unicode', texto: '🔥' }],
    ['nada', { tipo: 'unicode', texto: 'nada' }],
    [` <:fogo_2~:${ID}> `, { tipo: 'custom', nome: 'fogo_2~', id: ID, animado: false }],
    [`<a:gira:${ID}>`, { tipo: 'custom', nome: 'gira', id: ID, animado: true }],
    [
      '<:seta_direita_linha:marca>',
      { tipo: 'marca', nome: 'seta_direita_linha', arquivo: 'seta_direita_linha' },
    ],
    ['<:x:12345678901234>', { tipo: 'unicode', texto: '<:x:12345678901234>' }],
    [`<:${'a'.repeat(33)}:${ID}>`, { tipo: 'unicode', texto: `<:${'a'.repeat(33)}:${ID}>` }],
    [`<:x:${ID}> extra`, { tipo: 'unicode', texto: `<:x:${ID}> extra` }],
    [`<:x-y:${ID}>`, { tipo: 'unicode', texto: `<:x-y:${ID}>` }],
  ])('%j', (valor, esperado) => {
    expect(lerEmoji(valor)).toEqual(esperado);
  });
});

describe('brand icons', () => {
  it('37 icons; a short name resolves to its file name', () => {
    expect(Object.keys(MARCAS)).toHaveLength(37);
    expect(tokenMarca('avancar')).toBe('<:seta_direita_linha:marca>');
    expect(tokenMarca('perfil')).toBe('<:membro_linha:marca>');
    expect(tokenMarca('inexistente')).toBe('');
    expect(tokenMarca('toString')).toBe('');
  });

  it.each<[string, string]>([
    ['👉 Comprar', '<:seta_direita_linha:marca> Comprar'],
    ['➡️ x ➡ y', '<:seta_direita_linha:marca> x <:seta_direita_linha:marca> y'],
    ['✅ pago ❌', '<:aprovado_cheio:marca> pago <:recusado_cheio:marca>'],
    ['⚠️⚙️', '<:alerta_linha:marca><:config_linha:marca>'],
    ['🎉🎟', '<:confetes_cheio:marca><:ticket_linha:marca>'],
    ['🍀 sem troca 🔥', '🍀 sem troca 🔥'],
  ])('swap %s', (entrada, esperado) => {
    expect(trocarPorMarcas(entrada)).toBe(esperado);
  });
});

it('64 common emoji, in order', () => {
  expect(EMOJIS_COMUNS).toHaveLength(64);
  expect(new Set(EMOJIS_COMUNS).size).toBe(64);
  expect([EMOJIS_COMUNS[0], EMOJIS_COMUNS[9], EMOJIS_COMUNS[63]]).toEqual(['✅', '🛍️', '🎫']);
});

it.each<[string, boolean, string | null]>([
  ['123456789012345678', false, 'https://cdn.discordapp.com/emojis/123456789012345678.png?size=48'],
  ['123456789012345678', true, 'https://cdn.discordapp.com/emojis/123456789012345678.gif?size=48'],
  ['1/../../x', false, null],
])('emoji image address of %s', (id, animado, esperado) => {
  expect(enderecoEmoji(id, animado)).toBe(esperado);
});
