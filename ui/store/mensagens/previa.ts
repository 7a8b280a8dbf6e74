/**
 * What a step looks like on Discord, as data for the shared preview: a form for
 * steps with `tituloModal`, otherwise a card built from the fields by their kind.
 */
import {
  tokenMarca,
  trocarPorMarcas,
  type BotaoPrevia,
  type CampoFormulario,
  type CartaoPrevia,
} from '../../discord';
import type { Passo } from './passos';
import { ehCasoEspecial, estiloDaLegenda, tipoDoCampo } from './regras';

export const TERMOS_SEM_TEXTO_LOJA =
  'Esta loja exige aceite dos termos de compra, mas o texto ainda não foi publicado pelo vendedor. Ao continuar, você concorda com os termos informados pela loja no atendimento.';
export const TERMOS_SEM_TEXTO_TICKET =
  'Este servidor exige aceite dos termos antes de abrir o ticket, mas o texto ainda não foi publicado. Ao continuar, você concorda com as regras informadas pela equipe.';

/** Stripe of a step card when the record stores no colour. */
export const COR_PASSO = '#008CFF';

export const NICK_EXEMPLO = 'rezuviri';

export interface OpcoesPrevia {
  /** Stored `cor` of the record, else the default stripe. */
  cor?: string | null;
  /** Terms text shown after the title of a terms step (undefined: not a terms step). */
  termos?: string;
}

export type ModeloPrevia =
  | { tipo: 'formulario'; titulo: string; campos: CampoFormulario[] }
  | { tipo: 'cartao'; canal: string; cartao: CartaoPrevia };

export function ehPassoTermos(p: Passo): boolean {
  return p.id === 'termos' || p.id.endsWith('_termos');
}

/** Where the step is shown: a DM, the ticket opening channel or the customer's cart. */
export function janelaDoPasso(p: Passo): string {
  const t = `${p.id} ${p.nome}`.toLowerCase();
  if (t.includes('dm') || t.includes('recibo')) return 'mensagem direta';
  if (p.id === 'tk_termos') return 'abrir-ticket';
  return 'carrinho-do-cliente';
}

function semDoisPontos(t: string): string {
  return t.replace(/:\s*$/, '');
}

/** The preview of one step with the given values (blank → the default, with brand icons). */
export function modeloPrevia(
  p: Passo,
  valores: Record<string, string>,
  o: OpcoesPrevia = {},
): ModeloPrevia {
  const perfil = p.id.endsWith('_perfil');
  const valor = (chave: string): string => {
    const c = p.campos.find((x) => x.chave === chave);
    const v = (valores[chave] ?? '').trim();
    const t = v !== '' ? v : trocarPorMarcas(c?.padrao ?? '');
    return perfil ? t.split('{nick}').join(NICK_EXEMPLO) : t;
  };

  if (p.campos.some((c) => c.chave === 'tituloModal')) {
    return {
      tipo: 'formulario',
      titulo: valor('tituloModal'),
      campos: p.campos
        .filter((c) => c.chave.startsWith('label'))
        .map((c) => ({
          rotulo: valor(c.chave),
          dica: valor(`placeholder${c.chave.slice('label'.length)}`),
        })),
    };
  }

  const titulos: string[] = [];
  const textos: string[] = [];
  const rotulos: string[] = [];
  const botoes: BotaoPrevia[] = [];
  const etiquetas: BotaoPrevia[] = [];
  let menu: string | null = null;
  for (const c of p.campos) {
    const t = tipoDoCampo(c);
    const v = valor(c.chave);
    if (t === 'titulo') titulos.push(v);
    else if (t === 'rotulo') rotulos.push(`**${semDoisPontos(v)}:** —`);
    else if (t === 'botao') {
      const e = estiloDaLegenda(v);
      botoes.push({ rotulo: v, estilo: e.estilo, emoji: e.icone ? tokenMarca(e.icone) : null });
    } else if (t === 'etiqueta')
      etiquetas.push({ rotulo: v, estilo: 'secondary', desativado: true });
    else if (t === 'menu') menu ??= v;
    else if (!ehCasoEspecial(c, p)) textos.push(v);
  }

  const linhas: string[] = [];
  if (titulos.length > 0) {
    const marca = p.id === 'termos' ? `${tokenMarca('log')} ` : '';
    linhas.push(`### ${marca}${titulos.join(' · ')}`);
  }
  if (o.termos !== undefined) {
    const t = o.termos.trim();
    linhas.push(
      t !== '' ? t : p.id === 'tk_termos' ? TERMOS_SEM_TEXTO_TICKET : TERMOS_SEM_TEXTO_LOJA,
    );
  }
  if (perfil) {
    const icone = tokenMarca('perfil');
    linhas.push(
      `${icone} **Nome de Exibição**`,
      'Kora Dudi',
      `${icone} **Nome de Usuário**`,
      `\`${NICK_EXEMPLO}\``,
    );
  }
  linhas.push(...textos, ...rotulos);
  if (p.id === 'revisao')
    linhas.push(
      '**Comprador:** @cliente',
      '`1x` **Produto** — R$ 12,00',
      '### `💰` Total: R$ 12,00',
    );

  const amostra: BotaoPrevia[] =
    perfil && p.id.startsWith('rbx_')
      ? [
          {
            rotulo: '1.000 Robux',
            estilo: 'success',
            emoji: tokenMarca('robux'),
            desativado: true,
          },
          { rotulo: 'R$ 35,00', estilo: 'primary', emoji: tokenMarca('pix'), desativado: true },
        ]
      : [];

  const todos = [...amostra, ...botoes, ...etiquetas];
  return {
    tipo: 'cartao',
    canal: janelaDoPasso(p),
    cartao: {
      cor: o.cor && o.cor.trim() !== '' ? o.cor : COR_PASSO,
      texto: linhas.join('\n'),
      ...(menu !== null ? { selecao: { placeholder: menu, opcoes: [] } } : {}),
      ...(todos.length > 0 ? { botoes: todos } : {}),
    },
  };
}
