/**
 * The two ticket-panel previews: the public card (parts in the panel's order,
 * draggable) with the open list beside it, and the bot's message inside a new
 * ticket channel. Everything typed lands as text nodes.
 */
import type { ComponentChildren } from 'preact';
import { GripVertical } from 'lucide-preact';
import {
  BlocosPrevia,
  BotaoDiscord,
  EmojiVisual,
  TextoDiscord,
  imagemSegura,
  lerEmoji,
  moverItem,
  useArrastePonteiro,
} from '../mensagem';
import {
  BOTOES_EQUIPE,
  TEXTOS_PADRAO,
  opcoesValidas,
  trocarVariaveis,
  type FormInterno,
  type FormPublico,
} from './paineis';
import { ORDEM_USUAL, ordemDesenho, type ParteCartao } from './regras';

const ROTULOS: Record<ParteCartao, string> = {
  banner: 'Imagem grande',
  cabecalho: 'Título e texto',
  blocos: 'Blocos extras',
  abrir: 'Botão de abrir',
};

function Janela({
  canal,
  nomeBot,
  children,
}: {
  canal: string;
  nomeBot: string;
  children: ComponentChildren;
}) {
  const nome = nomeBot.trim() === '' ? 'Bot' : nomeBot;
  return (
    <div class="dc-previa">
      <div class="dc-janela">
        <div class="dc-janela-topo">
          <span aria-hidden="true">#</span> {canal}
        </div>
        <div class="dc-entrada">
          <div class="dc-avatar" aria-hidden="true">
            {nome.charAt(0).toUpperCase()}
          </div>
          <div class="dc-corpo">
            <div class="dc-cabeca">
              <span class="dc-nome">{nome}</span>
              <span class="dc-app">APP</span>
              <span class="dc-hora">agora</span>
            </div>
            {children}
          </div>
        </div>
      </div>
    </div>
  );
}

/** An option's emoji in the previews: custom tokens and missing emoji show 🎫. */
const emojiOpcao = (e: string | null): string => {
  const v = lerEmoji(e);
  return v.tipo === 'unicode' ? v.texto : '🎫';
};

interface PropsPublica {
  f: FormPublico;
  canal: string | null;
  nomeBot: string;
  /** Present in the editor: dragging a part reorders the card. */
  aoOrdenar?: (ordem: ParteCartao[] | null) => void;
}

export function PreviaPublica({ f, canal, nomeBot, aoOrdenar }: PropsPublica) {
  const ordem = ordemDesenho(f.ordem);
  const banner = imagemSegura(f.embed_imagem);
  const visiveis = ordem.filter(
    (p) => (p !== 'banner' || banner !== null) && (p !== 'blocos' || f.blocos.length > 0),
  );
  const arraste = useArrastePonteiro({
    quantidade: ordem.length,
    aoMover: (de, para) => aoOrdenar?.(moverItem(ordem, de, para)),
  });
  const miniatura = imagemSegura(f.thumbnail_url);
  const lista = f.tipo_abertura === 'select';
  const opcoes = opcoesValidas(f.opcoes);
  const fechada = f.select_placeholder.trim() || 'Selecione';
  const textoBotao = f.botao_texto.trim() || TEXTOS_PADRAO.botao;

  const parte = (p: ParteCartao) => {
    switch (p) {
      case 'banner':
        return banner ? (
          <div class="dc-galeria dc-galeria-1">
            <img class="dc-imagem" src={banner} alt="" referrerpolicy="no-referrer" />
          </div>
        ) : null;
      case 'cabecalho':
        return (
          <div class="dc-cartao-topo">
            <TextoDiscord texto={`## 🎫 ${f.embed_titulo}\n${f.embed_descricao}`} />
            {miniatura ? (
              <img class="dc-miniatura" src={miniatura} alt="" referrerpolicy="no-referrer" />
            ) : null}
          </div>
        );
      case 'blocos':
        return f.blocos.length > 0 ? <BlocosPrevia blocos={f.blocos} /> : null;
      case 'abrir':
        return (
          <>
            {visiveis[0] !== 'abrir' ? <hr class="tk-linha-fina" /> : null}
            {lista ? (
              <div class="dc-selecao">
                <span class="dc-selecao-caixa">
                  {fechada} <span aria-hidden="true">▾</span>
                </span>
              </div>
            ) : (
              <div class="dc-botoes">
                <BotaoDiscord
                  b={{
                    rotulo: textoBotao,
                    emoji: f.botao_emoji || '🎫',
                    estilo: f.botao_estilo,
                  }}
                />
              </div>
            )}
          </>
        );
    }
  };

  return (
    <div class="tk-previa">
      <p class="tk-sub">Arraste as partes pra mudar a ordem.</p>
      <Janela canal={canal ?? 'tickets'} nomeBot={nomeBot}>
        <ol class="dc-cartao tk-partes" style={{ borderLeftColor: f.embed_cor }}>
          {ordem.map((p, i) =>
            visiveis.includes(p) ? (
              <li key={p} ref={arraste.linha(i)} class="tk-parte">
                {aoOrdenar ? (
                  <button
                    type="button"
                    class="alca"
                    aria-label={`Mover ${ROTULOS[p]}`}
                    {...arraste.alca(i)}
                  >
                    <GripVertical size={14} strokeWidth={1.8} aria-hidden="true" />
                  </button>
                ) : null}
                <div class="tk-parte-corpo">{parte(p)}</div>
              </li>
            ) : (
              <li key={p} ref={arraste.linha(i)} hidden />
            ),
          )}
          {f.embed_rodape?.trim() ? <li class="md-pequeno dc-rodape">{f.embed_rodape}</li> : null}
        </ol>
      </Janela>
      {aoOrdenar && f.ordem !== null && f.ordem.join() !== ORDEM_USUAL.join() ? (
        <button type="button" class="link" onClick={() => aoOrdenar(null)}>
          Voltar pra ordem de sempre
        </button>
      ) : null}
      {lista ? (
        <div class="dc-previa tk-lista-aberta" aria-label="Lista aberta" role="group">
          <div class="dc-selecao-caixa">{fechada}</div>
          <ul class="dc-selecao-opcoes">
            {opcoes.length > 0 ? (
              opcoes.map((o) => (
                <li key={o.id} class="dc-opcao">
                  <EmojiVisual valor={lerEmoji(emojiOpcao(o.emoji))} tamanho={18} />
                  <span class="dc-opcao-textos">
                    <span class="dc-opcao-rotulo">{o.rotulo}</span>
                    {o.descricao ? <span class="dc-opcao-descricao">{o.descricao}</span> : null}
                  </span>
                </li>
              ))
            ) : (
              <li class="dc-opcao">
                <EmojiVisual valor={lerEmoji('🎫')} tamanho={18} />
                <span class="dc-opcao-textos">
                  <span class="dc-opcao-rotulo">{textoBotao}</span>
                </span>
              </li>
            )}
          </ul>
        </div>
      ) : null}
    </div>
  );
}

interface PropsInterna {
  f: FormInterno;
  publico: Pick<FormPublico, 'embed_cor' | 'pergunta' | 'pergunta_placeholder'>;
  nomeBot: string;
  servidor: string | null;
}

export function PreviaInterna({ f, publico, nomeBot, servidor }: PropsInterna) {
  const troca = (t: string, padrao: string) => trocarVariaveis(t.trim() || padrao, servidor);
  const botoes = BOTOES_EQUIPE.filter((b) => f.botoes_ticket.includes(b.id));
  return (
    <div class="tk-previa">
      <p class="tk-sub">Como fica no canal do ticket.</p>
      <Janela canal="ticket-12" nomeBot={nomeBot}>
        <p class="tk-mencoes">@membro @Suporte</p>
        <div class="dc-cartao" style={{ borderLeftColor: publico.embed_cor }}>
          <TextoDiscord
            texto={`## 🎫 Ticket #12\n${troca(f.msg_abertura, TEXTOS_PADRAO.abertura)}`}
          />
          <hr class="tk-linha-fina" />
          <TextoDiscord
            texto={`**${publico.pergunta.trim() || TEXTOS_PADRAO.pergunta}**\n> ${
              publico.pergunta_placeholder.trim() || TEXTOS_PADRAO.exemplo
            }`}
          />
          <hr class="tk-linha-fina" />
          <div class="dc-botoes">
            {botoes.map((b) => (
              <BotaoDiscord key={b.id} b={{ rotulo: b.rotulo, estilo: b.estilo }} />
            ))}
          </div>
          <div class="md-pequeno dc-rodape">Aberto por membro</div>
        </div>
        <TextoDiscord texto={troca(f.msg_assumido, TEXTOS_PADRAO.assumido)} />
        <TextoDiscord texto={troca(f.msg_fechado, TEXTOS_PADRAO.fechado)} />
      </Janela>
    </div>
  );
}
