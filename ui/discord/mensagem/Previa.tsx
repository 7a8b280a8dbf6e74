/**
 * Discord-like previews: a chat entry with its card, embed and buttons, and the
 * pop-up form. Everything the owner or the service wrote lands as text nodes;
 * an image is shown only from an https address.
 */
import { X } from 'lucide-preact';
import { useMovimentoReduzido } from '../../kit';
import { useId, useState } from 'preact/hooks';
import { EmojiVisual } from './EmojiVisual';
import { lerEmoji } from './emoji';
import { InlineDiscord, TextoDiscord } from './Markdown';
import {
  COR_PADRAO,
  COR_PADRAO_EMBED,
  ehEnderecoHttps,
  type Bloco,
  type BotaoBloco,
} from './modelo';

export interface BotaoPrevia {
  rotulo: string;
  emoji?: string | null;
  /** primary, secondary, success or danger; secondary when absent. */
  estilo?: string;
  desativado?: boolean;
}

export interface OpcaoPrevia {
  rotulo: string;
  descricao?: string;
  emoji?: string | null;
}

export interface CartaoPrevia {
  cor?: string;
  texto?: string;
  miniatura?: string;
  blocos?: readonly Bloco[];
  selecao?: { placeholder: string; opcoes: readonly OpcaoPrevia[] };
  botoes?: readonly BotaoPrevia[];
  /** Blocks that follow the buttons. */
  blocosDepois?: readonly Bloco[];
  rodape?: string;
  /** Disabled "tag" buttons at the end. */
  tags?: readonly string[];
}

export interface CampoEmbed {
  nome: string;
  valor: string;
  inline?: boolean;
}

export interface EmbedPrevia {
  cor?: string;
  autor?: string;
  titulo?: string;
  descricao?: string;
  campos?: readonly CampoEmbed[];
  miniatura?: string;
  imagem?: string;
  rodape?: string;
}

/** An owner- or service-given address usable as an image source: https only. */
export function imagemSegura(url: string | null | undefined): string | null {
  const u = (url ?? '').trim();
  return u !== '' && ehEnderecoHttps(u) ? u : null;
}

const hora = /* @__PURE__ */ new Intl.DateTimeFormat('pt-BR', {
  hour: '2-digit',
  minute: '2-digit',
  hour12: false,
});

const ESTILOS = /* @__PURE__ */ new Set(['primary', 'secondary', 'success', 'danger']);

/** One Discord button. */
export function Botao({ b }: { b: BotaoPrevia }) {
  const emoji = lerEmoji(b.emoji);
  const estilo = b.estilo && ESTILOS.has(b.estilo) ? b.estilo : 'secondary';
  return (
    <span class={`dc-botao dc-${estilo}${b.desativado ? ' dc-desativado' : ''}`}>
      {emoji.tipo === 'unicode' ? (
        `${emoji.texto} `
      ) : emoji.tipo === 'nenhum' ? null : (
        <EmojiVisual valor={emoji} tamanho={18} />
      )}
      <span>{b.rotulo.trim() === '' ? 'Botão' : <InlineDiscord texto={b.rotulo} />}</span>
    </span>
  );
}

function deBloco(b: BotaoBloco): BotaoPrevia {
  return {
    rotulo: b.rotulo,
    emoji: b.emoji,
    estilo: 'secondary',
    desativado: b.estilo_botao === 'desativado',
  };
}

function Galeria({ urls }: { urls: readonly string[] }) {
  const seguras = urls.map(imagemSegura).filter((u): u is string => u !== null);
  if (seguras.length === 0) return null;
  return (
    <div class={`dc-galeria dc-galeria-${Math.min(seguras.length, 4)}`}>
      {seguras.slice(0, 4).map((u, i) => (
        <ImagemPrevia key={i} src={u} />
      ))}
    </div>
  );
}

function ImagemPrevia({ src, classe }: { src: string; classe?: string }) {
  const [quebrou, setQuebrou] = useState(false);
  if (quebrou) return null;
  return (
    <img
      class={classe ?? 'dc-imagem'}
      src={src}
      alt=""
      loading="lazy"
      referrerpolicy="no-referrer"
      onError={() => setQuebrou(true)}
    />
  );
}

/** The extra blocks of a card, for previews that lay out the card's parts themselves. */
export function Blocos({ blocos }: { blocos: readonly Bloco[] }) {
  return (
    <>
      {blocos.map((b, i) => {
        switch (b.tipo) {
          case 'texto':
            return <TextoDiscord key={i} texto={b.conteudo} />;
          case 'separador':
            return (
              <div key={i} class={`dc-separador dc-espaco-${b.espaco}`}>
                {b.divisor ? <hr /> : null}
              </div>
            );
          case 'imagens':
            return <Galeria key={i} urls={b.urls} />;
          case 'botoes':
            return (
              <div key={i} class="dc-botoes">
                {b.botoes.map((x, j) => (
                  <Botao key={j} b={deBloco(x)} />
                ))}
              </div>
            );
        }
      })}
    </>
  );
}

function Selecao({ placeholder, opcoes }: { placeholder: string; opcoes: readonly OpcaoPrevia[] }) {
  const [aberta, setAberta] = useState(false);
  const reduzido = useMovimentoReduzido();
  const id = useId();
  return (
    <div class="dc-selecao">
      <button
        type="button"
        class="dc-selecao-caixa"
        aria-expanded={aberta}
        aria-controls={id}
        onClick={() => setAberta(!aberta)}
      >
        {placeholder}
      </button>
      {aberta ? (
        <ul class="dc-selecao-opcoes" id={id}>
          {opcoes.map((o, i) => (
            <li
              key={i}
              class={reduzido ? 'dc-opcao' : 'dc-opcao entra'}
              style={reduzido ? undefined : { animationDelay: `${25 * Math.min(i + 1, 8)}ms` }}
            >
              <EmojiVisual valor={o.emoji ?? null} tamanho={18} />
              <span class="dc-opcao-textos">
                <span class="dc-opcao-rotulo">{o.rotulo}</span>
                {o.descricao ? <span class="dc-opcao-descricao">{o.descricao}</span> : null}
              </span>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}

function Cartao({ c }: { c: CartaoPrevia }) {
  const vazio =
    (c.texto ?? '').trim() === '' && (c.blocos ?? []).length === 0 && (c.botoes ?? []).length === 0;
  const miniatura = imagemSegura(c.miniatura);
  return (
    <div class="dc-cartao" style={{ borderLeftColor: c.cor || COR_PADRAO }}>
      {vazio ? (
        <p class="dc-vazio">Cartão vazio — escreva o texto ou adicione um bloco.</p>
      ) : (
        <>
          {(c.texto ?? '').trim() !== '' || miniatura ? (
            <div class="dc-cartao-topo">
              <TextoDiscord texto={c.texto ?? ''} />
              {miniatura ? <ImagemPrevia src={miniatura} classe="dc-miniatura" /> : null}
            </div>
          ) : null}
          <Blocos blocos={c.blocos ?? []} />
          {c.selecao ? <Selecao {...c.selecao} /> : null}
          {(c.botoes ?? []).length > 0 ? (
            <div class="dc-botoes">
              {(c.botoes ?? []).map((b, i) => (
                <Botao key={i} b={b} />
              ))}
            </div>
          ) : null}
          <Blocos blocos={c.blocosDepois ?? []} />
        </>
      )}
      {c.rodape ? (
        <div class="md-pequeno dc-rodape">
          <InlineDiscord texto={c.rodape} />
        </div>
      ) : null}
      {(c.tags ?? []).length > 0 ? (
        <div class="dc-botoes">
          {(c.tags ?? []).map((t, i) => (
            <Botao key={i} b={{ rotulo: t, desativado: true }} />
          ))}
        </div>
      ) : null}
    </div>
  );
}

function Embed({ e }: { e: EmbedPrevia }) {
  const miniatura = imagemSegura(e.miniatura);
  const imagem = imagemSegura(e.imagem);
  return (
    <div class="dc-embed" style={{ borderLeftColor: e.cor || COR_PADRAO_EMBED }}>
      <div class="dc-embed-corpo">
        <div class="dc-embed-textos">
          {e.autor ? <div class="dc-embed-autor">{e.autor}</div> : null}
          {e.titulo ? (
            <div class="dc-embed-titulo">
              <InlineDiscord texto={e.titulo} />
            </div>
          ) : null}
          {e.descricao ? <TextoDiscord texto={e.descricao} /> : null}
          {(e.campos ?? []).length > 0 ? (
            <div class="dc-campos">
              {(e.campos ?? []).map((f, i) => (
                <div key={i} class={f.inline ? 'dc-campo inline' : 'dc-campo'}>
                  <div class="dc-campo-nome">
                    <InlineDiscord texto={f.nome} />
                  </div>
                  <TextoDiscord texto={f.valor} />
                </div>
              ))}
            </div>
          ) : null}
        </div>
        {miniatura ? <ImagemPrevia src={miniatura} classe="dc-miniatura" /> : null}
      </div>
      {imagem ? <ImagemPrevia src={imagem} classe="dc-imagem-grande" /> : null}
      {e.rodape ? <div class="md-pequeno dc-rodape">{e.rodape}</div> : null}
    </div>
  );
}

export interface PropsPrevia {
  nomeBot: string;
  avatar?: string | null;
  conteudo?: string;
  embed?: EmbedPrevia | null;
  botoes?: readonly BotaoPrevia[];
  cartao?: CartaoPrevia | null;
  /** With a name, the entry sits in a channel window. */
  canal?: string | null;
  animar?: boolean;
  /** Swap Unicode emoji of default texts for the brand icons. */
  marcas?: boolean;
}

/** A message as Discord would show it in a channel. */
export function PreviaMensagem(p: PropsPrevia) {
  const reduzido = useMovimentoReduzido();
  const avatar = imagemSegura(p.avatar);
  const nome = p.nomeBot.trim() === '' ? 'Bot' : p.nomeBot;
  const entrada = (
    <div class={p.animar && !reduzido ? 'dc-entrada chegando' : 'dc-entrada'}>
      <div class="dc-avatar" aria-hidden="true">
        {avatar ? (
          <ImagemPrevia src={avatar} classe="dc-avatar-img" />
        ) : (
          nome.charAt(0).toUpperCase()
        )}
      </div>
      <div class="dc-corpo">
        <div class="dc-cabeca">
          <span class="dc-nome">{nome}</span>
          <span class="dc-app">APP</span>
          <span class="dc-hora">Hoje às {hora.format(new Date())}</span>
        </div>
        {p.conteudo ? <TextoDiscord texto={p.conteudo} marcas={p.marcas ?? false} /> : null}
        {p.cartao ? <Cartao c={p.cartao} /> : null}
        {p.embed ? <Embed e={p.embed} /> : null}
        {!p.cartao && (p.botoes ?? []).length > 0 ? (
          <div class="dc-botoes">
            {(p.botoes ?? []).map((b, i) => (
              <Botao key={i} b={b} />
            ))}
          </div>
        ) : null}
      </div>
    </div>
  );
  return (
    <div class="dc-previa" data-guia="previa-discord">
      {p.canal ? (
        <div class="dc-janela">
          <div class="dc-janela-topo">
            <span aria-hidden="true">#</span> {p.canal}
          </div>
          {entrada}
        </div>
      ) : (
        entrada
      )}
    </div>
  );
}

export interface CampoFormulario {
  rotulo: string;
  dica?: string;
  obrigatorio?: boolean;
}

/** Discord's pop-up form as the customer will see it. */
export function PreviaFormulario({
  nomeBot,
  titulo,
  campos,
}: {
  nomeBot: string;
  titulo: string;
  campos: readonly CampoFormulario[];
}) {
  return (
    <div class="dc-previa dc-modal">
      <div class="dc-modal-bot">{nomeBot}</div>
      <div class="dc-modal-titulo">
        <span>{titulo}</span>
        <X size={18} strokeWidth={1.8} aria-hidden="true" />
      </div>
      {campos.map((c, i) => (
        <div key={i} class="dc-modal-campo">
          <div class="dc-modal-rotulo">
            {c.rotulo}
            {c.obrigatorio === false ? null : <span class="dc-obrigatorio"> *</span>}
          </div>
          <div class="dc-modal-input">{c.dica ?? ''}</div>
        </div>
      ))}
      <div class="dc-modal-acoes">
        <span class="dc-botao dc-secondary">Cancelar</span>
        <span class="dc-botao dc-primary">Enviar</span>
      </div>
    </div>
  );
}
