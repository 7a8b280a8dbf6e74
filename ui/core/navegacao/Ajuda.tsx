import { useEffect, useState } from 'preact/hooks';
import { Dialogo } from '../../kit/Dialogo';
import { filtrarAjuda } from './ajuda';

export const EVENTO_ABRIR_AJUDA = 'kora:abrir-ajuda';

/** F1 or the window event opens the help dialog, fresh every time. */
export function DialogoAjuda() {
  const [aberta, setAberta] = useState(false);
  useEffect(() => {
    const tecla = (e: KeyboardEvent) => {
      if (e.key !== 'F1' || e.defaultPrevented) return;
      e.preventDefault();
      setAberta(true);
    };
    const abrir = () => setAberta(true);
    window.addEventListener('keydown', tecla);
    window.addEventListener(EVENTO_ABRIR_AJUDA, abrir);
    return () => {
      window.removeEventListener('keydown', tecla);
      window.removeEventListener(EVENTO_ABRIR_AJUDA, abrir);
    };
  }, []);
  if (!aberta) return null;
  return <CaixaAjuda fechar={() => setAberta(false)} />;
}

function CaixaAjuda({ fechar }: { fechar: () => void }) {
  const [consulta, setConsulta] = useState('');
  const [aberta, setAberta] = useState<string | null>(null);
  const perguntas = filtrarAjuda(consulta);
  return (
    <Dialogo titulo="Ajuda" aoFechar={fechar} classe="ajuda" posicao="topo">
      <input
        class="campo ajuda-campo"
        type="search"
        aria-label="O que você quer fazer?"
        placeholder="O que você quer fazer?"
        data-autofoco
        data-guia="ajuda-campo"
        value={consulta}
        onInput={(e) => setConsulta(e.currentTarget.value)}
      />
      {perguntas.length === 0 ? (
        <p class="ajuda-vazia">Nada com isso. Fale com o suporte no Discord da Kora.</p>
      ) : (
        <ul class="ajuda-lista">
          {perguntas.map((p) => {
            const esta = aberta === p.pergunta;
            return (
              <li key={p.pergunta}>
                <button
                  type="button"
                  class="ajuda-pergunta"
                  aria-expanded={esta}
                  onClick={() => setAberta(esta ? null : p.pergunta)}
                >
                  {p.pergunta}
                </button>
                {esta ? <p class="ajuda-resposta">{p.resposta}</p> : null}
              </li>
            );
          })}
        </ul>
      )}
    </Dialogo>
  );
}
