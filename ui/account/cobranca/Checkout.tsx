import { ArrowLeft, QrCode } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import { comandoHost } from '../../core';
import { dinheiro, Icone, movimentoReduzido, TotalDinheiro, type TipoIcone } from '../../kit';
import { PassoPix, type TextosPago } from './PassoPix';
import type { Pedido, StatusPedido } from './pedido';
import './cobranca.css';

/** One line of the order card. */
export interface LinhaPedido {
  nome: string;
  detalhe?: string;
  /** Reais; the text `gratis` reads "Grátis"; any other text shows as is. */
  valor: number | string;
  /** Shown as "−" and the amount. */
  desconto?: boolean;
}

export interface Resumo {
  nome: string;
  icone?: TipoIcone;
  linhas: readonly LinhaPedido[];
  /** Reais; null while unknown ("—"). */
  total: number | null;
  /** Defaults to "Total a pagar hoje". */
  rotuloTotal?: string;
  informacao?: ComponentChildren;
}

export interface SecaoOpcoes {
  titulo: string;
  conteudo: ComponentChildren;
}

export interface PropsCheckout {
  /** Colour of the product (a CSS colour or var()). */
  cor: string;
  titulo?: string;
  voltar?: { rotulo: string; acao: () => void };
  secoes: readonly SecaoOpcoes[];
  resumo: Resumo;
  rotuloPagar: string;
  aoPagar: () => void;
  ocupado: boolean;
  /** The summary is complete (prices known). */
  pronto: boolean;
  /** The terms box; shown unless false. */
  termos?: boolean;
  erro: string | null;
  pedido: Pedido | null;
  status: StatusPedido;
  validade: number | null;
  /** "Gerar outro PIX" and "Mudar o pedido". */
  aoGerarOutro?: () => void;
  pago: TextosPago;
}

/** How a line's value reads: "Grátis", a text, "−R$ …" or the amount. */
export function textoValorLinha(l: LinhaPedido): string {
  if (l.valor === 'gratis') return 'Grátis';
  if (typeof l.valor === 'string') return l.valor;
  return l.desconto ? `−${dinheiro(l.valor)}` : dinheiro(l.valor);
}

/**
 * The checkout: options on the left and the order card on the right; once an
 * order exists, the order card alone with the PIX step.
 */
export function Checkout(p: PropsCheckout) {
  const cartao = useRef<HTMLElement>(null);
  const idSeuPedido = useId();
  const [aceito, setAceito] = useState(false);
  const termos = p.termos !== false;
  const pode = p.pronto && !p.ocupado && (!termos || aceito);

  useEffect(() => {
    if (!p.pedido) return;
    cartao.current?.scrollIntoView?.({
      block: 'nearest',
      behavior: movimentoReduzido.value ? 'auto' : 'smooth',
    });
  }, [p.pedido, p.status]);

  const estilo = { '--cor-produto': p.cor };
  if (p.pedido) {
    return (
      <div class="checkout com-pedido" style={estilo} data-guia="checkout">
        {p.aoGerarOutro && p.status !== 'pago' ? (
          <button
            type="button"
            class="botao-texto checkout-mudar"
            data-guia="mudar-pedido"
            onClick={p.aoGerarOutro}
          >
            Mudar o pedido
          </button>
        ) : null}
        <section class="checkout-cartao" ref={cartao} aria-label="Seu pedido">
          <header class="checkout-cartao-topo">
            <NomePedido resumo={p.resumo} />
            <span class="checkout-cartao-valor">
              {p.pedido.valor === null ? '—' : dinheiro(p.pedido.valor)}
            </span>
          </header>
          <PassoPix
            pedido={p.pedido}
            status={p.status}
            validade={p.validade}
            aoGerarOutro={p.aoGerarOutro}
            pago={p.pago}
          />
        </section>
      </div>
    );
  }

  return (
    <div class="checkout" style={estilo} data-guia="checkout">
      <div class="checkout-opcoes">
        {p.voltar ? (
          <button
            type="button"
            class="botao-texto checkout-voltar"
            data-guia="checkout-voltar"
            onClick={p.voltar.acao}
          >
            <Icone icone={ArrowLeft} />
            <span>{p.voltar.rotulo}</span>
          </button>
        ) : null}
        {p.titulo ? <h1 class="checkout-titulo titulo">{p.titulo}</h1> : null}
        {p.secoes.map((s) => (
          <SecaoCheckout key={s.titulo} titulo={s.titulo}>
            {s.conteudo}
          </SecaoCheckout>
        ))}
      </div>
      <section class="checkout-cartao" ref={cartao} aria-labelledby={idSeuPedido}>
        <h2 class="checkout-cartao-titulo" id={idSeuPedido}>
          Seu pedido
        </h2>
        <NomePedido resumo={p.resumo} />
        <h3 class="checkout-detalhes">Detalhes do pedido</h3>
        <ul class="checkout-linhas">
          {p.resumo.linhas.map((l) => (
            <li key={`${l.nome}\n${l.detalhe ?? ''}`} class="checkout-linha">
              <span class="checkout-linha-nome">
                {l.nome}
                {l.detalhe ? <small>{l.detalhe}</small> : null}
              </span>
              <span class={l.desconto ? 'checkout-linha-valor desconto' : 'checkout-linha-valor'}>
                {textoValorLinha(l)}
              </span>
            </li>
          ))}
        </ul>
        <p class="checkout-total" data-guia="checkout-total">
          <span>{p.resumo.rotuloTotal ?? 'Total a pagar hoje'}</span>
          <strong>
            {p.resumo.total === null ? (
              '—'
            ) : p.resumo.total === 0 ? (
              'Grátis'
            ) : (
              <TotalDinheiro valor={p.resumo.total} />
            )}
          </strong>
        </p>
        {p.resumo.informacao ? <p class="checkout-info">{p.resumo.informacao}</p> : null}
        {termos ? <CaixaTermos aceito={aceito} aoMudar={setAceito} /> : null}
        {p.erro ? (
          <p class="checkout-erro" role="alert">
            {p.erro}
          </p>
        ) : null}
        <button
          type="button"
          class="botao botao-primario checkout-pagar"
          data-guia="checkout-pagar"
          disabled={!pode}
          onClick={p.aoPagar}
        >
          {p.ocupado ? 'Gerando…' : p.rotuloPagar}
        </button>
      </section>
    </div>
  );
}

function NomePedido({ resumo }: { resumo: Resumo }) {
  return (
    <p class="checkout-nome">
      {resumo.icone ? <Icone icone={resumo.icone} classe="checkout-nome-icone" /> : null}
      <span>{resumo.nome}</span>
    </p>
  );
}

function SecaoCheckout({ titulo, children }: { titulo: string; children: ComponentChildren }) {
  const id = useId();
  return (
    <section class="checkout-secao" aria-labelledby={id}>
      <h2 class="checkout-secao-titulo" id={id}>
        {titulo}
      </h2>
      {children}
    </section>
  );
}

function CaixaTermos({ aceito, aoMudar }: { aceito: boolean; aoMudar: (v: boolean) => void }) {
  const id = useId();
  const abrir = (caminho: string) => {
    void comandoHost('abrir_no_navegador', { caminho }).catch(() => undefined);
  };
  return (
    <div class="checkout-termos">
      <input
        type="checkbox"
        id={id}
        checked={aceito}
        data-guia="aceitar-termos"
        onChange={(e) => aoMudar(e.currentTarget.checked)}
      />
      <label for={id}>
        Concordo com os{' '}
        <button type="button" class="checkout-link" onClick={() => abrir('/termos')}>
          Termos de Uso
        </button>{' '}
        e a{' '}
        <button type="button" class="checkout-link" onClick={() => abrir('/privacidade')}>
          Política de Privacidade
        </button>{' '}
        da Kora.
      </label>
    </div>
  );
}

/** The payment method box, the same in every checkout. */
export function FormaPagamento() {
  return (
    <div class="forma-pagamento" data-guia="forma-pix">
      <Icone icone={QrCode} tamanho={22} classe="forma-pagamento-marca" />
      <div>
        <p class="forma-pagamento-nome">PIX</p>
        <p class="forma-pagamento-texto">QR Code ou copia e cola. Confirma sozinho, em segundos.</p>
      </div>
      <span class="selo">Na hora</span>
    </div>
  );
}

export interface PropsOpcao {
  nome: string;
  marcado: boolean;
  aoEscolher: () => void;
  titulo: string;
  texto?: string;
  preco?: ComponentChildren;
  rodape?: ComponentChildren;
  /** The option's own seal, such as "Economize 17%". */
  selo?: string;
  /** Marks the subscription's current plan. */
  atual?: boolean;
  desativado?: boolean;
  guia?: string;
}

/** An option tile: one radio of a group named by `nome`. */
export function OpcaoTile(p: PropsOpcao) {
  return (
    <label
      class={p.marcado ? 'opcao-tile marcada' : 'opcao-tile'}
      data-guia={p.guia}
      aria-disabled={p.desativado ? 'true' : undefined}
    >
      <input
        type="radio"
        name={p.nome}
        class="so-leitor"
        checked={p.marcado}
        disabled={p.desativado}
        onChange={() => p.aoEscolher()}
      />
      <span class="opcao-tile-selos">
        {p.atual ? <span class="selo">Plano atual</span> : null}
        {p.selo ? <span class="selo selo-destaque">{p.selo}</span> : null}
      </span>
      <span class="opcao-tile-titulo">{p.titulo}</span>
      {p.texto ? <span class="opcao-tile-texto">{p.texto}</span> : null}
      {p.preco ? <span class="opcao-tile-preco">{p.preco}</span> : null}
      {p.rodape ? <span class="opcao-tile-rodape">{p.rodape}</span> : null}
    </label>
  );
}
