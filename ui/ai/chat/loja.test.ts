import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('../../core/ponte', () => import('../../testes/servicoFalso'));

import { definirConta } from '../../core/armazenamento';
import { limpar } from '../../core/cache';
import { encerrarGeracao } from '../../core/sessao';
import type { RegistroAssinatura } from '../../core';
import { servico } from '../../testes/servicoFalso';
import { tituloDe, VIDA_MS, type Conversa, type Fala } from './conversas';
import {
  apagar,
  apagarTodas,
  conversas,
  criar,
  enviar,
  erros,
  pendentes,
  sincronizarConta,
  TEXTO_RESPOSTA_VAZIA,
} from './loja';

const ITEM = (conta: string) => `kora-app:${conta}:ia-conversas`;
const MEGA: RegistroAssinatura = {
  assinatura: { id: 'mega', status: 'ativa' },
  bot: { nome_bot: 'Mega Loja', features: { sistemas: ['sis-robux'] } },
};
const OUTRO: RegistroAssinatura = {
  assinatura: { id: 'outro', status: 'ativa' },
  bot: { nome_bot: 'Pixel', features: { sistemas: ['sis-vendas'] } },
};

interface Chamada {
  caminho: string;
  corpo: Record<string, unknown>;
  canal: string;
  responder: (final: Record<string, unknown>) => void;
}
let chamadas: Chamada[] = [];

function etapa(c: Chamada, dado: Record<string, unknown>): void {
  servico.emitir('api-stream', { canal: c.canal, dado: { tipo: 'etapa', ...dado } });
}

const resposta = (texto: string, extra: Record<string, unknown> = {}) => ({
  tipo: 'resposta',
  resposta: texto,
  ...extra,
});

function guardado(conta = 'conta-1'): Conversa[] {
  return JSON.parse(localStorage.getItem(ITEM(conta)) ?? 'null') as Conversa[];
}

function conversaGuardada(id: string, atualizadoEm: number, falas: Fala[] = []): Conversa {
  return {
    id,
    titulo: id,
    criadoEm: atualizadoEm,
    atualizadoEm,
    escopo: 'todos',
    falas,
    naoLida: false,
  };
}

const falas = (n: number): Fala[] =>
  Array.from({ length: n }, (_, i) => ({
    papel: i % 2 ? 'ia' : 'dono',
    texto: `m${i}`,
    acoes: [],
  }));

async function assentar(): Promise<void> {
  for (let i = 0; i < 5; i += 1) await Promise.resolve();
}

beforeEach(() => {
  servico.reiniciar();
  limpar();
  localStorage.clear();
  chamadas = [];
  servico.comando(
    'api_stream',
    (args) =>
      new Promise((ok) => {
        chamadas.push({
          caminho: String(args.caminho),
          corpo: args.corpo as Record<string, unknown>,
          canal: String(args.canal),
          responder: (final) => ok({ status: 200, corpo: final }),
        });
      }),
  );
  definirConta(null);
  sincronizarConta();
  definirConta('conta-1');
  sincronizarConta();
});

describe('stored list', () => {
  it('reads only what is readable and young enough', () => {
    const agora = Date.now();
    const lista = [
      conversaGuardada('velha', agora - VIDA_MS - 3_600_000),
      conversaGuardada('nova', agora - VIDA_MS + 3_600_000),
      { id: 7 },
      'lixo',
      conversaGuardada('boa', agora, [
        { papel: 'dono', texto: 'oi' },
        { papel: 'x', texto: 1 } as never,
      ]),
    ];
    localStorage.setItem(ITEM('conta-2'), JSON.stringify(lista));
    localStorage.setItem(ITEM('conta-3'), '{não é json');
    definirConta('conta-2');
    sincronizarConta();
    expect(conversas.value.map((c) => c.id)).toEqual(['nova', 'boa']);
    expect(conversas.value[1]?.falas).toEqual([{ papel: 'dono', texto: 'oi' }]);
    definirConta('conta-3');
    sincronizarConta();
    expect(conversas.value).toEqual([]);
  });

  it('keeps 30 conversations, the newest first', () => {
    for (let i = 0; i < 31; i += 1) criar('todos', false, 1000 + i);
    expect(conversas.value).toHaveLength(30);
    expect(guardado()).toHaveLength(30);
    expect(guardado()[0]?.criadoEm).toBe(1030);
    expect(guardado().some((c) => c.criadoEm === 1000)).toBe(false);
  });

  it('stores the last 40 messages while memory keeps all', () => {
    localStorage.setItem(
      ITEM('conta-2'),
      JSON.stringify([conversaGuardada('c', Date.now(), falas(49))]),
    );
    definirConta('conta-2');
    sincronizarConta();
    expect(enviar('c', 'mais uma', [MEGA])).toBe(true);
    expect(conversas.value[0]?.falas).toHaveLength(50);
    expect(guardado('conta-2')[0]?.falas).toHaveLength(40);
    expect(guardado('conta-2')[0]?.falas.at(-1)?.texto).toBe('mais uma');
    // The request carries the last 20, the new question included.
    const enviadas = chamadas[0]?.corpo.mensagens as { texto: string }[];
    expect(enviadas).toHaveLength(20);
    expect(enviadas[0]?.texto).toBe('m30');
    expect(enviadas.at(-1)).toEqual({ papel: 'dono', texto: 'mais uma' });
  });

  it('reads and writes nothing without an account', () => {
    definirConta(null);
    sincronizarConta();
    criar('todos');
    expect(localStorage.length).toBe(0);
    expect(localStorage.getItem('kora-app:sem-conta:ia-conversas')).toBeNull();
  });

  it('titles a conversation by its first question', () => {
    expect(tituloDe(` ${'a'.repeat(42)} `)).toBe('a'.repeat(42));
    expect(tituloDe(`${'a'.repeat(40)} bc`)).toBe(`${'a'.repeat(40)}…`);
    const c = criar('todos');
    enviar(c.id, '  primeira pergunta  ', []);
    chamadas[0]?.responder(resposta('ok'));
    expect(conversas.value[0]?.titulo).toBe('primeira pergunta');
  });
});

describe('sending', () => {
  it('sends once for two quick sends and refuses blank text', () => {
    const c = criar('mega');
    expect(enviar(c.id, '   ', [MEGA])).toBe(false);
    expect(enviar(c.id, 'Quanto vendi?', [MEGA])).toBe(true);
    expect(enviar(c.id, 'Quanto vendi?', [MEGA])).toBe(false);
    expect(chamadas).toHaveLength(1);
    expect(chamadas[0]?.caminho).toBe('/dashboard/assinaturas/mega/ia/chat/stream');
    expect(chamadas[0]?.corpo).toMatchObject({
      graficos: true,
      cartoes: true,
      mesmoDesligada: false,
    });
    expect(chamadas[0]?.corpo.requestId).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('encodes the scope into the path and omits mesmoDesligada for all bots', () => {
    const c = criar('a/b?c');
    enviar(c.id, 'oi', []);
    expect(chamadas[0]?.caminho).toBe('/dashboard/assinaturas/a%2Fb%3Fc/ia/chat/stream');
    const t = criar('todos');
    enviar(t.id, 'oi', []);
    expect(chamadas[1]?.caminho).toBe('/dashboard/ia/chat/stream');
    expect(chamadas[1]?.corpo).not.toHaveProperty('mesmoDesligada');
  });

  it('follows the stages, then lands the answer unread with the bot it used', async () => {
    const c = criar('todos');
    enviar(c.id, 'Como foi hoje?', [MEGA, OUTRO]);
    expect(pendentes.value.get(c.id)?.rotulo).toBe('Lendo a pergunta');
    const ch = chamadas[0];
    if (!ch) throw new Error('sem chamada');
    etapa(ch, { etapa: 'consultando', ferramenta: 'resumo_das_lojas' });
    expect(pendentes.value.get(c.id)?.rotulo).toBe('Vendo como foi o dia em cada loja');
    ch.responder(resposta('', { lojas_usadas: [{ id: 'mega' }], cartoes: [{ tipo: 'cliente' }] }));
    await assentar();
    const x = conversas.value[0];
    expect(pendentes.value.has(c.id)).toBe(false);
    expect(x?.escopo).toBe('mega');
    expect(x?.naoLida).toBe(true);
    expect(x?.falas.at(-1)).toMatchObject({ papel: 'ia', texto: TEXTO_RESPOSTA_VAZIA, acoes: [] });
    expect(x?.falas.at(-1)?.cartoes).toHaveLength(1);
    expect(x?.falas.at(-1)).not.toHaveProperty('graficos');
  });

  it('keeps the scope when lojas_usadas names a bot only by name or names two', async () => {
    const c = criar('todos');
    enviar(c.id, 'oi', []);
    chamadas[0]?.responder(resposta('r', { lojas_usadas: ['Mega Loja'] }));
    await assentar();
    enviar(c.id, 'oi de novo', []);
    chamadas[1]?.responder(resposta('r', { lojas_usadas: [{ id: 'a' }, { id: 'b' }] }));
    await assentar();
    expect(conversas.value[0]?.escopo).toBe('todos');
  });

  it('lands answers of two conversations in either order without losing the other', async () => {
    const a = criar('todos');
    const b = criar('todos');
    enviar(a.id, 'pergunta a', []);
    enviar(b.id, 'pergunta b', []);
    expect(pendentes.value.size).toBe(2);
    chamadas[1]?.responder(resposta('resposta b'));
    await assentar();
    chamadas[0]?.responder(resposta('resposta a'));
    await assentar();
    const porId = new Map(conversas.value.map((c) => [c.id, c]));
    expect(porId.get(a.id)?.falas.map((f) => f.texto)).toEqual(['pergunta a', 'resposta a']);
    expect(porId.get(b.id)?.falas.map((f) => f.texto)).toEqual(['pergunta b', 'resposta b']);
    expect(guardado().find((c) => c.id === a.id)?.falas).toHaveLength(2);
  });

  it('drops an answer for a conversation deleted meanwhile, keeping what else changed', async () => {
    const a = criar('todos');
    const b = criar('todos');
    enviar(a.id, 'pergunta a', []);
    apagar(a.id);
    enviar(b.id, 'pergunta b', []);
    chamadas[0]?.responder(resposta('tarde demais'));
    await assentar();
    expect(conversas.value.map((c) => c.id)).toEqual([b.id]);
    expect(guardado().map((c) => c.id)).toEqual([b.id]);
    apagarTodas();
    chamadas[1]?.responder(resposta('também tarde'));
    await assentar();
    expect(conversas.value).toEqual([]);
  });

  it('drops what settles after an account change or sign-out', async () => {
    const a = criar('todos');
    enviar(a.id, 'pergunta', []);
    definirConta('conta-2');
    sincronizarConta();
    expect(pendentes.value.size).toBe(0);
    chamadas[0]?.responder(resposta('da conta 1'));
    await assentar();
    expect(localStorage.getItem(ITEM('conta-2'))).toBeNull();
    expect(guardado('conta-1')[0]?.falas).toHaveLength(1);

    const b = criar('todos');
    enviar(b.id, 'outra', []);
    encerrarGeracao();
    chamadas[1]?.responder({ tipo: 'erro', code: 'X', message: 'falhou' });
    await assentar();
    expect(erros.value.size).toBe(0);
  });

  it('keeps the question and stores the error; IA_DESLIGADA re-reads the bots', async () => {
    servico.rota('GET', '/dashboard/assinaturas', []);
    const c = criar('mega');
    enviar(c.id, 'oi', [MEGA]);
    chamadas[0]?.responder({
      tipo: 'erro',
      code: 'IA_DESLIGADA',
      message: 'Desligada.',
      details: { a: 1 },
    });
    await assentar();
    expect(erros.value.get(c.id)).toEqual({
      codigo: 'IA_DESLIGADA',
      mensagem: 'Desligada.',
      detalhes: { a: 1 },
    });
    expect(conversas.value[0]?.falas).toEqual([{ papel: 'dono', texto: 'oi' }]);
    expect(pendentes.value.size).toBe(0);
    enviar(c.id, 'de novo', [MEGA]);
    expect(erros.value.has(c.id)).toBe(false);
  });

  it('switches scope only when the question names exactly one connected bot', () => {
    const c = criar('outro');
    enviar(c.id, 'E a mega?', [MEGA, OUTRO]);
    expect(conversas.value[0]?.escopo).toBe('mega');
  });
});
