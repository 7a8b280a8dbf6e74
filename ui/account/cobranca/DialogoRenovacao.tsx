import { Bot } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { nomeDoBot, type RegistroAssinatura } from '../../core';
import { data, dinheiro, Dialogo, lerData } from '../../kit';
import {
  Checkout,
  FormaPagamento,
  OpcaoTile,
  type LinhaPedido,
  type SecaoOpcoes,
} from './Checkout';
import { lerFaturas } from './consultas';
import { faturaEmAberto } from './faturas';
import { useCompraPix } from './compra';
import { validadeDaFatura } from './pedido';
import { MESES_ANUAL, PERIODOS_MENSAIS, somarMeses, valoresAnual, vezes } from './periodos';

export const TEXTO_PIX_VENCEU_COMPRA =
  'O PIX dessa compra já venceu. Compre o bot de novo pela loja.';

type Modo = 'pendente' | 'ativa' | 'outro';

const TEXTOS: Readonly<
  Record<Modo, { titulo: string; info: string; pago: string; vence?: string }>
> = {
  pendente: {
    titulo: 'Pagar o bot',
    info: 'O PIX da compra vale por 1 hora depois de gerado. Abra ele aqui pra pagar.',
    pago: 'O bot volta a funcionar em instantes.',
  },
  ativa: {
    titulo: 'Renovar plano',
    info: 'Paga agora e a data de renovação anda pra frente. Nada muda no bot.',
    pago: 'A data de renovação já foi empurrada pra frente.',
    vence: 'Anda a partir do vencimento atual',
  },
  outro: {
    titulo: 'Reativar o bot',
    info: 'A assinatura venceu. Pagando, o bot volta a funcionar em instantes.',
    pago: 'O bot volta a funcionar em instantes.',
    vence: 'A contar do pagamento',
  },
};

function modoDe(a: RegistroAssinatura): Modo {
  const s = a.assinatura.status;
  return s === 'pendente' ? 'pendente' : s === 'ativa' ? 'ativa' : 'outro';
}

function rotuloMeses(m: number): string {
  return m === 1 ? '1 mês' : `${m} meses`;
}

/**
 * New due date of a renewal: from the current due date when the plan is active
 * and has one, else from today, plus the months by the calendar.
 */
export function novoVencimento(a: RegistroAssinatura, meses: number, hoje: Date): Date {
  const atual = modoDe(a) === 'ativa' ? lerData(a.assinatura.proximo_faturamento) : null;
  return somarMeses(atual ?? hoje, meses);
}

/** The lines and total of a renewal of `meses` months at the monthly price p. */
export function valoresRenovacao(
  p: number,
  meses: number,
  anual: boolean,
): { linhas: LinhaPedido[]; total: number } {
  if (anual) {
    const v = valoresAnual(p);
    return {
      linhas: [
        { nome: 'Renovação · 12 meses', detalhe: `12 × ${dinheiro(p)}`, valor: v.cheio },
        {
          nome: 'Desconto do anual',
          detalhe: '2 meses de graça',
          valor: v.desconto,
          desconto: true,
        },
      ],
      total: v.total,
    };
  }
  return {
    linhas: [
      {
        nome: `Renovação · ${rotuloMeses(meses)}`,
        detalhe: `${meses} × ${dinheiro(p)}`,
        valor: vezes(p, meses),
      },
    ],
    total: vezes(p, meses),
  };
}

interface Props {
  assinatura: RegistroAssinatura;
  /** Closes the dialog. */
  aoFechar: () => void;
  /** After a confirmed payment ("Fechar"): the caller re-reads the subscriptions. */
  aoPagar: () => void;
}

/** Pays a pending bot, renews an active plan or reactivates an expired one, by PIX. */
export function DialogoRenovacao({ assinatura, aoFechar, aoPagar }: Props) {
  const modo = modoDe(assinatura);
  const textos = TEXTOS[modo];
  const anual = assinatura.assinatura.periodicidade === 'anual';
  const p =
    typeof assinatura.assinatura.valor_mensal === 'number' &&
    Number.isFinite(assinatura.assinatura.valor_mensal)
      ? assinatura.assinatura.valor_mensal
      : null;
  const [meses, setMeses] = useState<number>(anual ? MESES_ANUAL : 1);
  const { pedido, validade, status, acao, gerarOutro, comprar, postar } = useCompraPix(
    `renovar|${assinatura.assinatura.id}|${meses}`,
  );
  const bot = nomeDoBot(assinatura);

  const pagar = () =>
    comprar(async () => {
      if (modo !== 'pendente') {
        return postar(
          `/dashboard/assinaturas/${encodeURIComponent(assinatura.assinatura.id)}/renovar`,
          { meses },
        );
      }
      const fatura = faturaEmAberto(await lerFaturas(), assinatura.assinatura.id);
      if (!fatura) throw new Error(TEXTO_PIX_VENCEU_COMPRA);
      return {
        pedido: {
          order_id: fatura.id,
          valor: typeof fatura.valor === 'number' ? fatura.valor : null,
          pix_qr_code: fatura.pix_qr_code ?? '',
        },
        validade: validadeDaFatura(fatura.created_at),
      };
    });

  let linhas: LinhaPedido[];
  let total: number | null;
  if (modo === 'pendente') {
    linhas = [{ nome: bot, detalhe: 'A compra que ficou esperando o PIX', valor: 'em aberto' }];
    total = pedido?.valor ?? null;
  } else if (p === null) {
    linhas = [];
    total = null;
  } else {
    const v = valoresRenovacao(p, meses, anual);
    linhas = v.linhas;
    total = v.total;
  }
  if (textos.vence) {
    linhas = [
      ...linhas,
      {
        nome: 'Vence em',
        detalhe: textos.vence,
        valor: data(novoVencimento(assinatura, meses, new Date())),
      },
    ];
  }

  const secoes: SecaoOpcoes[] = [];
  if (modo !== 'pendente') {
    secoes.push(
      anual
        ? {
            titulo: 'Plano',
            conteudo: (
              <div class="opcoes-grade">
                <OpcaoTile
                  nome="renovacao-periodo"
                  marcado
                  aoEscolher={() => undefined}
                  titulo="Anual"
                  texto="Renova o ano inteiro: paga 10 meses e usa 12."
                />
              </div>
            ),
          }
        : {
            titulo: 'Por quanto tempo',
            conteudo: (
              <div class="opcoes-grade" data-guia="renovacao-periodos">
                {PERIODOS_MENSAIS.map((m) => (
                  <OpcaoTile
                    key={m}
                    nome="renovacao-periodo"
                    marcado={meses === m}
                    aoEscolher={() => setMeses(m)}
                    desativado={acao.ocupado}
                    titulo={rotuloMeses(m)}
                    preco={p === null ? '…' : dinheiro(vezes(p, m))}
                    rodape={
                      m === 1 ? 'Renova mês a mês' : p === null ? '…' : `${dinheiro(p)} por mês`
                    }
                    guia={`periodo-${m}`}
                  />
                ))}
              </div>
            ),
          },
    );
  }
  secoes.push({ titulo: 'Forma de pagamento', conteudo: <FormaPagamento /> });

  return (
    <Dialogo titulo={textos.titulo} aoFechar={aoFechar} classe="dialogo-largo dialogo-cobranca">
      <Checkout
        cor="var(--cor-dozi)"
        secoes={secoes}
        resumo={{ nome: bot, icone: Bot, linhas, total, informacao: textos.info }}
        rotuloPagar={
          modo === 'pendente'
            ? 'Mostrar o PIX'
            : total === null
              ? 'Gerar PIX'
              : `Gerar PIX de ${dinheiro(total)}`
        }
        aoPagar={pagar}
        ocupado={acao.ocupado}
        pronto={modo === 'pendente' || total !== null}
        termos={modo !== 'pendente'}
        erro={acao.erro}
        pedido={pedido}
        status={status}
        validade={validade}
        aoGerarOutro={gerarOutro}
        pago={{
          titulo: 'Pagamento confirmado',
          texto: textos.pago,
          botao: {
            rotulo: 'Fechar',
            acao: () => {
              aoPagar();
              aoFechar();
            },
          },
        }}
      />
    </Dialogo>
  );
}
