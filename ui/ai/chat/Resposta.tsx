/**
 * An assistant answer: the message editor's markdown with pipe tables turned
 * into real tables (each with "Baixar planilha"). Model output is untrusted: it
 * only ever becomes text nodes through the shared renderer.
 */
import { memo } from 'preact/compat';
import { useMemo, useState } from 'preact/hooks';
import { InlineDiscord, TextoDiscord } from '../../discord';
import { baixarPlanilha } from '../../sales';
import { useIntervalo } from '../../kit/tempo';
import { separarTabelas, type Bloco } from './tabelas';

export const ARQUIVO_TABELA = 'tabela-kora-ia';
export const PASSO_DIGITACAO_MS = 16;

function Tabela({ bloco }: { bloco: Extract<Bloco, { t: 'tabela' }> }) {
  return (
    <div class="ia-tabela">
      <div class="ia-tabela-rolagem">
        <table>
          <thead>
            <tr>
              {bloco.cabecalho.map((c, i) => (
                <th key={i} scope="col">
                  <InlineDiscord texto={c} />
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {bloco.linhas.map((l, i) => (
              <tr key={i}>
                {l.map((c, j) => (
                  <td key={j}>
                    <InlineDiscord texto={c} />
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <button
        type="button"
        class="ia-link"
        onClick={() => baixarPlanilha(ARQUIVO_TABELA, bloco.cabecalho, bloco.linhas)}
      >
        Baixar planilha
      </button>
    </div>
  );
}

/** The answer text as markdown blocks and tables. */
export const TextoResposta = memo(function TextoResposta({ texto }: { texto: string }) {
  const blocos = useMemo(() => separarTabelas(texto), [texto]);
  return (
    <div class="ia-texto">
      {blocos.map((b, i) =>
        b.t === 'tabela' ? <Tabela key={i} bloco={b} /> : <TextoDiscord key={i} texto={b.texto} />,
      )}
    </div>
  );
});

/** Characters added per typing step. */
export function passoDigitacao(total: number): number {
  return Math.max(2, Math.ceil(total / 90));
}

/**
 * Types the text out: every 16 ms a few more characters (whole code points), then
 * calls `aoTerminar`. Only this message re-renders while it types.
 */
export function Digitando({ texto, aoTerminar }: { texto: string; aoTerminar: () => void }) {
  const pontos = useMemo(() => Array.from(texto), [texto]);
  const [n, setN] = useState(0);
  const feito = n >= pontos.length;
  useIntervalo(
    () => {
      const prox = Math.min(pontos.length, n + passoDigitacao(pontos.length));
      setN(prox);
      if (prox >= pontos.length) aoTerminar();
    },
    feito ? null : PASSO_DIGITACAO_MS,
  );
  const parcial = useMemo(() => pontos.slice(0, n).join(''), [pontos, n]);
  return <TextoResposta texto={feito ? texto : parcial} />;
}
