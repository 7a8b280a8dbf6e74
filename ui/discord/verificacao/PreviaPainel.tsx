/**
 * The verification panel as Discord shows it: one card in the panel colour,
 * parts in `panel_order` (draggable in the editor), a title directly followed by
 * the text forming one header with the small image beside it, the fixed footer.
 */
import { GripVertical } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { texto } from '../../kit';
import {
  BotaoDiscord,
  TextoDiscord,
  imagemSegura,
  moverItem,
  useArrastePonteiro,
} from '../mensagem';
import {
  ORDEM_USUAL_VERIFICACAO,
  PADROES,
  normalizarOrdemVerificacao,
  type AjustesOauth,
  type ParteVerificacao,
} from './regras';

const ROTULOS: Record<ParteVerificacao, string> = {
  titulo: 'Título',
  texto: 'Texto',
  banner: 'Imagem grande',
  botao: 'Botão',
};

/** The button's emoji: none for "none"/"null", the shield when empty. */
export function emojiDoBotao(v: unknown): string | null {
  const e = (texto(v) ?? '').trim();
  if (e === 'none' || e === 'null') return null;
  return e === '' ? PADROES.emojiBotao : e;
}

interface Props {
  v: AjustesOauth;
  canal: string | null;
  nomeBot: string;
  aoOrdenar?: (ordem: ParteVerificacao[]) => void;
}

export function PreviaPainel({ v, canal, nomeBot, aoOrdenar }: Props) {
  const ordem = normalizarOrdemVerificacao(v.panel_order);
  const arraste = useArrastePonteiro({
    quantidade: ordem.length,
    aoMover: (de, para) => aoOrdenar?.(moverItem(ordem, de, para)),
  });
  const emoji = (texto(v.panel_emoji) ?? '').trim();
  const titulo = (texto(v.panel_title) ?? '').trim() || PADROES.titulo;
  const descricao = (texto(v.panel_description) ?? '').trim() || PADROES.descricao;
  const banner = imagemSegura(texto(v.panel_image_url));
  const miniatura = imagemSegura(texto(v.panel_thumbnail_url));
  const cor = texto(v.panel_color) || PADROES.cor;
  const cabecalho = `## ${emoji ? `${emoji} ` : ''}${titulo}`;

  const corpo = (p: ParteVerificacao, i: number): ComponentChildren => {
    switch (p) {
      case 'titulo':
        // A title followed by the text is one header section, the small image at its side.
        return ordem[i + 1] === 'texto' ? (
          <div class="dc-cartao-topo">
            <TextoDiscord texto={`${cabecalho}\n${descricao}`} />
            {miniatura ? (
              <img class="dc-miniatura" src={miniatura} alt="" referrerpolicy="no-referrer" />
            ) : null}
          </div>
        ) : (
          <TextoDiscord texto={cabecalho} />
        );
      case 'texto':
        return ordem[i - 1] === 'titulo' ? null : <TextoDiscord texto={descricao} />;
      case 'banner':
        return banner ? (
          <div class="dc-galeria dc-galeria-1">
            <img class="dc-imagem" src={banner} alt="" referrerpolicy="no-referrer" />
          </div>
        ) : null;
      case 'botao':
        return (
          <div class="dc-botoes">
            <BotaoDiscord
              b={{
                rotulo: (texto(v.button_label) ?? '').trim() || PADROES.botao,
                emoji: emojiDoBotao(v.button_emoji) ?? '',
                estilo: 'secondary',
              }}
            />
          </div>
        );
    }
  };

  const nome = nomeBot.trim() === '' ? 'Bot' : nomeBot;
  return (
    <div class="dc-previa" data-guia="previa-verificacao">
      <div class="dc-janela">
        <div class="dc-janela-topo">
          <span aria-hidden="true">#</span> {canal ?? 'verificação'}
        </div>
        <div class="dc-entrada">
          <div class="dc-avatar" aria-hidden="true">
            {nome.charAt(0).toUpperCase()}
          </div>
          <div class="dc-corpo">
            <div class="dc-cabeca">
              <span class="dc-nome">{nome}</span>
              <span class="dc-app">APP</span>
            </div>
            <ol class="dc-cartao vf-partes" style={{ borderLeftColor: cor }}>
              {ordem.map((p, i) => {
                const c = corpo(p, i);
                return (
                  <li key={p} ref={arraste.linha(i)} class="vf-parte" hidden={c === null}>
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
                    <div class="vf-parte-corpo">{c}</div>
                  </li>
                );
              })}
              <li class="md-pequeno dc-rodape">{PADROES.rodape}</li>
            </ol>
          </div>
        </div>
      </div>
      {aoOrdenar && ordem.join() !== ORDEM_USUAL_VERIFICACAO.join() ? (
        <button type="button" class="link" onClick={() => aoOrdenar([...ORDEM_USUAL_VERIFICACAO])}>
          Voltar pra ordem de sempre
        </button>
      ) : null}
    </div>
  );
}
