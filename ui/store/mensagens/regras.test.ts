import { describe, expect, it } from 'vitest';
import { PARTES_LOJA, PARTES_ROBUX, PASSOS, passo } from './passos';
import { modeloPrevia } from './previa';
import {
  estiloDaLegenda,
  guardadosDoPasso,
  lerTextosCompra,
  objetoAposEdicao,
  rotuloDoCampo,
  secoesDoPasso,
} from './regras';

describe('purchase step table', () => {
  it('has 34 steps with unique ids, defaults within their maxima, parts that resolve', () => {
    expect(PASSOS).toHaveLength(34);
    expect(new Set(PASSOS.map((p) => p.id)).size).toBe(34);
    for (const p of PASSOS) {
      expect(p.rota.split('/').at(-1), p.id).toBe(p.id);
      expect(new Set(p.campos.map((c) => c.chave)).size, p.id).toBe(p.campos.length);
      for (const c of p.campos) {
        expect(c.padrao.trim(), `${p.id}.${c.chave}`).not.toBe('');
        expect([...c.padrao].length, `${p.id}.${c.chave}`).toBeLessThanOrEqual(c.maximo);
      }
    }
    const nasPartes = [...PARTES_LOJA, ...PARTES_ROBUX].flatMap((x) => x.passos);
    for (const id of nasPartes) expect(() => passo(id)).not.toThrow();
    expect(PARTES_ROBUX.flatMap((x) => x.passos)).toHaveLength(17);
    // Every step sits in exactly one part, but the Robux and ticket terms (their own pages).
    expect(new Set(nasPartes).size).toBe(nasPartes.length);
    expect(PASSOS.map((p) => p.id).filter((id) => !nasPartes.includes(id))).toEqual([
      'rbx_termos',
      'tk_termos',
    ]);
  });

  it.each([
    [
      'rbx_boasvindas',
      'saudacao',
      '👉 {cliente}, seja muito bem recebido ao seu carrinho de compras!',
    ],
    ['carrinho', 'tituloTexto', 'Carrinho de {comprador}'],
    ['carrinho', 'expiraTexto', 'Este carrinho expira {prazo} e o estoque volta pra loja.'],
    ['pagamento', 'expiraTexto', 'O QR Code expira {prazo}.'],
    ['aprovado', 'manualTexto', '**{valor}** confirmado por {responsavel}.'],
    ['entrega_dm', 'tituloTexto', 'Compra entregue · {loja}'],
    ['cancelado', 'corpoTexto', 'Motivo: **{motivo}**.'],
    ['tk_termos', 'notaTexto', 'Leia com atenção — aceitar é obrigatório pra continuar.'],
  ])('%s.%s default is the given text', (id, chave, texto) => {
    expect(passo(id).campos.find((c) => c.chave === chave)?.padrao).toBe(texto);
  });
});

describe('stored texts', () => {
  const t = lerTextosCompra({
    version: 4,
    mensagens: { robux: { rbx_perfil: { intro: 'Oi', x: 3 } }, carrinho: { tituloTexto: 'C' } },
  });
  it.each([
    ['rbx_perfil', { intro: 'Oi' }],
    ['carrinho', { tituloTexto: 'C' }],
    ['gp_perfil', {}],
  ])('%s reads its object by route', (id, esperado) => {
    expect(guardadosDoPasso(t, passo(id))).toEqual(esperado);
  });
});

describe('editor sections', () => {
  it.each([
    [
      'carrinho',
      {
        'Título e texto': ['tituloTexto', 'dicasTexto'],
        'Rótulos dos valores': [
          'compradorRotulo',
          'produtoRotulo',
          'subtotalRotulo',
          'cupomRotulo',
          'totalRotulo',
        ],
        'Botões e menu': [
          'adicionarPlaceholder',
          'botaoContinuarLabel',
          'botaoQuantidadeLabel',
          'botaoCupomLabel',
          'botaoCancelarLabel',
        ],
        'Frases de casos especiais': ['vazioTexto', 'expiraTexto', 'congeladoTexto'],
      },
    ],
    ['cancelado', { 'Título e texto': ['tituloTexto', 'corpoTexto', 'notaTexto'] }],
    [
      'rbx_pagamento',
      {
        'Título e texto': ['aviso'],
        'Rótulos dos valores': ['valorTexto', 'qtdTexto'],
        'Botões e menu': ['statusTexto', 'copiaColaTexto'],
      },
    ],
  ])('%s', (id, esperado) => {
    const secoes = secoesDoPasso(passo(id));
    expect(Object.fromEntries(secoes.map((s) => [s.nome, s.campos.map((c) => c.chave)]))).toEqual(
      esperado,
    );
    expect(secoes.map((s) => s.nome)).toEqual(Object.keys(esperado));
  });

  it('special-case texts stay out of the preview', () => {
    const m = modeloPrevia(passo('carrinho'), {});
    if (m.tipo !== 'cartao') throw new Error('cartão esperado');
    expect(m.cartao.texto).not.toContain('expira');
    expect(m.cartao.texto).not.toContain('travado');
    expect(m.cartao.texto).toContain('### Carrinho de {comprador}');
    expect(m.cartao.selecao?.placeholder).toBe('Adicionar outro item');
    const c = modeloPrevia(passo('cancelado'), {});
    expect(c.tipo === 'cartao' && c.cartao.texto).toContain('Motivo: **{motivo}**.');
  });

  it.each([
    ['carrinho', 'botaoCancelarLabel', 'Botão “Cancelar”'],
    ['abertura', 'botaoLabel', 'Botão “Ir pro carrinho”'],
    ['rbx_perfil', 'confirmarTexto', 'Botão: Confirmar'],
  ])('%s.%s is labelled %s', (id, chave, rotulo) => {
    const c = passo(id).campos.find((x) => x.chave === chave);
    expect(c && rotuloDoCampo(c)).toBe(rotulo);
  });
});

describe('caption colour and icon', () => {
  it.each([
    ['Cancelar compra', 'danger', 'cancelar'],
    ['Fechar carrinho', 'danger', 'cancelar'],
    ['Esvaziar carrinho', 'danger', 'cancelar'],
    ['Recusar', 'danger', 'cancelar'],
    ['Iniciar compra', 'success', 'check'],
    ['Copia e Cola', 'success', 'pix'],
    ['Ir pro pagamento', 'success', null],
    ['Pagar', 'success', 'pix'],
    ['Já criei', 'success', 'check'],
    ['Editar', 'secondary', 'config'],
    ['Trocar nick', 'secondary', 'config'],
    ['Como criar', 'secondary', 'ajuda'],
    ['Adicionar cupom', 'secondary', 'cupom'],
    ['Não vejo meu jogo', 'secondary', null],
  ])('%s → %s, %s', (legenda, estilo, icone) => {
    expect(estiloDaLegenda(legenda)).toEqual({ estilo, icone });
  });
});

describe('object a step save sends', () => {
  const guardados = { titulo: 'Meu título', mensagem: 'Olá', fecharTexto: 'Sair' };
  it.each([
    [
      'untouched fields kept',
      { titulo: 'Meu título', mensagem: 'Olá', fecharTexto: 'Sair' },
      guardados,
    ],
    [
      'a cleared field is removed',
      { titulo: '', mensagem: 'Olá', fecharTexto: 'Sair' },
      { mensagem: 'Olá', fecharTexto: 'Sair' },
    ],
    [
      'blank counts as cleared',
      { titulo: '   ', mensagem: 'Olá', fecharTexto: 'Sair' },
      { mensagem: 'Olá', fecharTexto: 'Sair' },
    ],
    [
      'an edited field replaces',
      { titulo: 'Novo', mensagem: 'Olá', fecharTexto: 'Sair' },
      { ...guardados, titulo: 'Novo' },
    ],
    ['everything cleared', { titulo: '', mensagem: '', fecharTexto: '' }, {}],
  ])('%s', (_n, valores, esperado) => {
    expect(objetoAposEdicao(guardados, guardados, valores)).toEqual(esperado);
  });

  it('a field never stored and left empty is not sent', () => {
    expect(objetoAposEdicao({}, { titulo: '' }, { titulo: '' })).toEqual({});
  });
});

describe('step preview', () => {
  it.each([
    ['rbx_dm_entregue', 'mensagem direta'],
    ['entrega_dm', 'mensagem direta'],
    ['tk_termos', 'abrir-ticket'],
    ['carrinho', 'carrinho-do-cliente'],
  ])('%s shows in %s', (id, canal) => {
    const m = modeloPrevia(passo(id), {});
    expect(m.tipo === 'cartao' && m.canal).toBe(canal);
  });

  it('a form step is drawn as the Discord form, label over its hint', () => {
    expect(modeloPrevia(passo('rbx_modal'), {})).toEqual({
      tipo: 'formulario',
      titulo: 'Comprar Robux',
      campos: [
        { rotulo: 'Seu nick no Roblox', dica: 'Ex.: rezuviri' },
        { rotulo: 'Quantos Robux?', dica: 'Ex.: 1000' },
      ],
    });
  });

  it('profile steps show the sample profile; Robux ones the two tags', () => {
    const m = modeloPrevia(passo('rbx_perfil'), {});
    if (m.tipo !== 'cartao') throw new Error('cartão esperado');
    expect(m.cartao.texto).toContain('**rezuviri**');
    expect(m.cartao.texto).toContain('`rezuviri`');
    expect(m.cartao.botoes?.slice(0, 2).map((b) => b.rotulo)).toEqual(['1.000 Robux', 'R$ 35,00']);
    const g = modeloPrevia(passo('gp_perfil'), {});
    expect(g.tipo === 'cartao' && g.cartao.botoes?.map((b) => b.rotulo)).not.toContain('R$ 35,00');
  });

  it.each([
    ['termos', '', 'Esta loja exige aceite'],
    ['tk_termos', '', 'Este servidor exige aceite'],
    ['rbx_termos', 'Sem reembolso.', 'Sem reembolso.'],
  ])('terms step %s inserts the text or fallback after the title', (id, termos, esperado) => {
    const m = modeloPrevia(passo(id), {}, { termos });
    if (m.tipo !== 'cartao') throw new Error('cartão esperado');
    const linhas = (m.cartao.texto ?? '').split('\n');
    expect(linhas[0]?.startsWith('### ')).toBe(true);
    expect(linhas[1]?.startsWith(esperado)).toBe(true);
  });

  it('a cleared value falls back to its default; the stripe is #008CFF unless stored', () => {
    const m = modeloPrevia(passo('cancelado'), { tituloTexto: '  ' });
    expect(m.tipo === 'cartao' && m.cartao.texto?.startsWith('### Carrinho cancelado')).toBe(true);
    expect(m.tipo === 'cartao' && m.cartao.cor).toBe('#008CFF');
    const c = modeloPrevia(passo('cancelado'), {}, { cor: '#ff0000' });
    expect(c.tipo === 'cartao' && c.cartao.cor).toBe('#ff0000');
  });
});
