/**
 * Publish button of panels that live as one pinned message: runs the screen's
 * publish action with the panel's channel, or first asks which channel.
 */
import { Send } from 'lucide-preact';
import { useEffect, useRef, useState } from 'preact/hooks';
import { CampoLinha, Dialogo } from '../../kit';
import { SeletorCanal } from './SeletorCanal';

interface Props {
  /** The message is already on Discord. */
  publicado: boolean;
  /** The panel's channel, when it has one. */
  canal: string | null;
  /** The screen's action; it reports its own outcome. */
  aoPublicar: (canal: string) => unknown;
  /** The screen's own busy flag, if it keeps one. */
  ocupado?: boolean;
  assinatura?: string | null;
}

export function BotaoPublicar({
  publicado,
  canal,
  aoPublicar,
  ocupado = false,
  assinatura,
}: Props) {
  const [perguntando, setPerguntando] = useState(false);
  const [escolhido, setEscolhido] = useState('');
  const [rodando, setRodando] = useState(false);
  const montado = useRef(true);
  useEffect(
    () => () => {
      montado.current = false;
    },
    [],
  );

  const rodar = async (c: string) => {
    setRodando(true);
    try {
      await aoPublicar(c);
    } catch {
      // The screen's action shows its own failure.
    } finally {
      if (montado.current) setRodando(false);
    }
  };

  const busy = ocupado || rodando;
  const dica = publicado
    ? 'Atualizar a mensagem que está no Discord'
    : 'Postar a mensagem no Discord';
  return (
    <>
      <button
        type="button"
        class="botao botao-primario"
        title={dica}
        disabled={busy}
        onClick={() => {
          if (canal) void rodar(canal);
          else {
            setEscolhido('');
            setPerguntando(true);
          }
        }}
      >
        <Send size={16} strokeWidth={1.8} aria-hidden="true" />
        {busy ? 'Publicando…' : publicado ? 'Atualizar no Discord' : 'Publicar'}
      </button>
      {perguntando ? (
        <Dialogo
          titulo="Em qual canal publicar?"
          aoFechar={() => setPerguntando(false)}
          rodape={
            <>
              <button type="button" class="botao" onClick={() => setPerguntando(false)}>
                Cancelar
              </button>
              <button
                type="button"
                class="botao botao-primario"
                disabled={escolhido === ''}
                onClick={() => {
                  setPerguntando(false);
                  void rodar(escolhido);
                }}
              >
                Publicar
              </button>
            </>
          }
        >
          <CampoLinha
            rotulo="Canal"
            para="publicar-canal"
            dica="O bot deixa a mensagem fixa nesse canal. Dá pra trocar depois no lápis."
          >
            <SeletorCanal
              id="publicar-canal"
              rotulo="Canal"
              valor={escolhido}
              aoMudar={setEscolhido}
              vazio="Escolha o canal"
              assinatura={assinatura}
            />
          </CampoLinha>
        </Dialogo>
      ) : null}
    </>
  );
}
