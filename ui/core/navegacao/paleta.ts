/** Command palette entries and matching. */
import { normalizar } from '../../kit/formato';
import type { Rota } from '../tipos';
import { nomeDoBot, type RegistroAssinatura } from '../assinatura';
import { arvoreDoBot, tiposDoBot } from './registro';

export interface EntradaPaleta {
  rotulo: string;
  /** Where it leads, shown smaller. */
  lugar: string;
  rota: Rota;
}

export const LIMITE_VAZIA = 12;
export const LIMITE_RESULTADOS = 30;

/** Every entry, in order: the fixed places, then each bot's pages. */
export function entradasPaleta(assinaturas: readonly RegistroAssinatura[]): EntradaPaleta[] {
  const entradas: EntradaPaleta[] = [
    { rotulo: 'Início', lugar: 'apps', rota: { tela: 'abertura' } },
    { rotulo: 'Meus bots', lugar: 'Kora Dudi', rota: { tela: 'dozi' } },
    { rotulo: 'Comprar bot novo', lugar: 'Kora Dudi', rota: { tela: 'comprar' } },
    { rotulo: 'Kora IA', lugar: 'app', rota: { tela: 'ia' } },
    {
      rotulo: 'Pagamentos e faturas',
      lugar: 'Minha conta',
      rota: { tela: 'conta', aba: 'pagamentos' },
    },
    { rotulo: 'Tema e aparência', lugar: 'Minha conta', rota: { tela: 'conta', aba: 'aparencia' } },
    {
      rotulo: 'Segurança e sessões',
      lugar: 'Minha conta',
      rota: { tela: 'conta', aba: 'seguranca' },
    },
  ];
  for (const a of assinaturas) {
    const nome = nomeDoBot(a);
    for (const secao of arvoreDoBot(tiposDoBot(a))) {
      for (const pagina of secao.paginas) {
        const inicio = pagina.id === 'inicio';
        entradas.push({
          rotulo: inicio ? nome : pagina.nome,
          lugar: inicio ? 'bot' : `${nome} · ${secao.nome}`,
          rota: { tela: 'bot', id: a.assinatura.id, voltar: 'dozi', abrir: pagina.id },
        });
      }
    }
  }
  return entradas;
}

/** Entries shown for a query: every word must occur in the label or the place. */
export function filtrarPaleta(
  entradas: readonly EntradaPaleta[],
  consulta: string,
): EntradaPaleta[] {
  const q = normalizar(consulta);
  if (q === '') return entradas.slice(0, LIMITE_VAZIA);
  const palavras = q.split(/\s+/).filter(Boolean);
  const achadas: EntradaPaleta[] = [];
  for (const e of entradas) {
    const alvo = normalizar(`${e.rotulo} ${e.lugar}`);
    if (palavras.every((w) => alvo.includes(w))) {
      achadas.push(e);
      if (achadas.length === LIMITE_RESULTADOS) break;
    }
  }
  return achadas;
}
