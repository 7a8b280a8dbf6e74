/** The exchange of a conversation: the owner's bubbles and the assistant's answers. */
import { memo } from 'preact/compat';
import { useState } from 'preact/hooks';
import type { Navegar, RegistroAssinatura } from '../../core';
import { useTemporizador } from '../../kit/tempo';
import { CartaoAcao } from './CartaoAcao';
import { CartaoDados, GraficoResposta } from './Cartoes';
import type { Conversa, Fala } from './conversas';
import { Digitando, TextoResposta } from './Resposta';

export const COPIADO_MS = 1800;

function Copiar({ texto }: { texto: string }) {
  const [copiado, setCopiado] = useState(false);
  const t = useTemporizador();
  const copiar = async () => {
    try {
      await navigator.clipboard.writeText(texto);
      setCopiado(true);
      t.cancelar();
      t.agendar(() => setCopiado(false), COPIADO_MS);
    } catch {
      // no clipboard: nothing to show
    }
  };
  return (
    <button type="button" class="ia-link" onClick={() => void copiar()}>
      {copiado ? 'copiado ✓' : 'copiar'}
    </button>
  );
}

interface PropsFala {
  fala: Fala;
  conversaId: string;
  escopo: string;
  bots: readonly RegistroAssinatura[];
  navegar: Navegar;
  digitar: boolean;
  aoDigitado: () => void;
}

const FalaIa = memo(function FalaIa({
  fala,
  conversaId,
  escopo,
  bots,
  navegar,
  digitar,
  aoDigitado,
}: PropsFala) {
  const [digitando, setDigitando] = useState(digitar);
  if (digitando) {
    return (
      <div class="ia-fala ia-fala-ia">
        <Digitando
          texto={fala.texto}
          aoTerminar={() => {
            setDigitando(false);
            aoDigitado();
          }}
        />
      </div>
    );
  }
  return (
    <div class="ia-fala ia-fala-ia">
      <TextoResposta texto={fala.texto} />
      {fala.cartoes?.map((c, i) => (
        <CartaoDados key={i} cartao={c} escopo={escopo} bots={bots} navegar={navegar} />
      ))}
      {fala.graficos?.map((g, i) => (
        <GraficoResposta key={i} grafico={g} escopo={escopo} bots={bots} navegar={navegar} />
      ))}
      <Copiar texto={fala.texto} />
      {fala.acoes?.map((a, i) => (
        <CartaoAcao
          key={i}
          cartao={a}
          conversa={conversaId}
          criadoEm={fala.criadoEm}
          indice={i}
          escopo={escopo}
          bots={bots}
        />
      ))}
    </div>
  );
});

// Answers that are not typing out get this one callback, so the screen's fresh
// closure on every stage event or keystroke does not re-render each of them.
const semDigitacao = () => undefined;

interface Props {
  conversa: Conversa;
  bots: readonly RegistroAssinatura[];
  navegar: Navegar;
  /** Index of the answer to type out, or -1. */
  digitarIndice: number;
  aoDigitado: () => void;
  /** Index of the owner's message that flies in from the start view, or -1. */
  voandoIndice: number;
}

export function Mensagens({
  conversa,
  bots,
  navegar,
  digitarIndice,
  aoDigitado,
  voandoIndice,
}: Props) {
  return (
    <div class="ia-mensagens">
      {conversa.falas.map((f, i) =>
        f.papel === 'dono' ? (
          <div
            key={i}
            class={i === voandoIndice ? 'ia-fala ia-fala-dono voando' : 'ia-fala ia-fala-dono'}
          >
            {f.texto}
          </div>
        ) : (
          <FalaIa
            key={`${i}-${f.criadoEm ?? 0}`}
            fala={f}
            conversaId={conversa.id}
            escopo={conversa.escopo}
            bots={bots}
            navegar={navegar}
            digitar={i === digitarIndice}
            aoDigitado={i === digitarIndice ? aoDigitado : semDigitacao}
          />
        ),
      )}
    </div>
  );
}
