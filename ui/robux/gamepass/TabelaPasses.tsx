import { useState } from 'preact/hooks';
import { CampoLinhaEmoji, moverItem } from '../../discord';
import { Interruptor } from '../../kit';
import { filtrarPreco, lerPrecoPasse, lerRobuxPasse, type Passe } from './jogos';

interface Props {
  passes: Passe[];
  aoMudar: (passes: Passe[]) => void;
  /** The pass switch saves the game at once. */
  aoLigar: (indice: number, ligado: boolean) => void;
}

/** A price as its box shows it; what was typed stays until the pass changes elsewhere. */
const textoPreco = (p: number | null): string => (p === null ? '' : String(p));

/** The passes of a game: drag handle (mouse or arrow keys), emoji, name, Robux, price, switch. */
export function TabelaPasses({ passes, aoMudar, aoLigar }: Props) {
  const [arrastando, setArrastando] = useState<number | null>(null);
  const [precos, setPrecos] = useState<Record<number, string>>({});
  const mudar = (i: number, parte: Partial<Passe>) =>
    aoMudar(passes.map((p, j) => (j === i ? { ...p, ...parte } : p)));
  const mover = (de: number, para: number) => {
    setPrecos({});
    aoMudar(moverItem(passes, de, para));
  };

  return (
    <table class="robux-passes">
      <thead>
        <tr>
          <th>
            <span class="so-leitor">Ordem</span>
          </th>
          <th>Emoji</th>
          <th>Passe</th>
          <th>Robux</th>
          <th>Preço (R$)</th>
          <th>Ligado</th>
          <th>
            <span class="so-leitor">Tirar</span>
          </th>
        </tr>
      </thead>
      <tbody>
        {passes.map((p, i) => {
          const nome = p.nome.trim() || 'Passe';
          return (
            <tr
              key={i}
              onDragOver={(e) => e.preventDefault()}
              onDrop={(e) => {
                e.preventDefault();
                if (arrastando !== null) mover(arrastando, i);
                setArrastando(null);
              }}
            >
              <td>
                <button
                  type="button"
                  class="robux-alca"
                  draggable
                  aria-label={`Mover ${nome} (setas pra cima e pra baixo)`}
                  onDragStart={() => setArrastando(i)}
                  onDragEnd={() => setArrastando(null)}
                  onKeyDown={(e) => {
                    const para = e.key === 'ArrowUp' ? i - 1 : e.key === 'ArrowDown' ? i + 1 : null;
                    if (para === null || para < 0 || para >= passes.length) return;
                    e.preventDefault();
                    mover(i, para);
                    const linha = e.currentTarget.closest('tbody')?.querySelectorAll('.robux-alca')[
                      para
                    ];
                    requestAnimationFrame(() => (linha as HTMLElement | undefined)?.focus());
                  }}
                >
                  ⠿
                </button>
              </td>
              <td>
                <CampoLinhaEmoji
                  rotulo="Emoji do passe"
                  valor={p.emoji}
                  soComuns
                  aoMudar={(v) => mudar(i, { emoji: v })}
                />
              </td>
              <td>
                <input
                  class="campo"
                  aria-label="Nome do passe"
                  placeholder="Nome do passe"
                  maxLength={100}
                  value={p.nome}
                  onInput={(e) => mudar(i, { nome: e.currentTarget.value })}
                />
              </td>
              <td>
                <input
                  class="campo"
                  aria-label="Robux"
                  inputMode="numeric"
                  value={String(p.robux)}
                  onChange={(e) => mudar(i, { robux: lerRobuxPasse(e.currentTarget.value) })}
                />
              </td>
              <td>
                <input
                  class="campo"
                  aria-label="Preço (R$)"
                  inputMode="decimal"
                  placeholder="padrão"
                  value={precos[i] ?? textoPreco(p.precoBrl)}
                  onInput={(e) => {
                    const t = filtrarPreco(e.currentTarget.value);
                    e.currentTarget.value = t;
                    setPrecos((atual) => ({ ...atual, [i]: t }));
                    mudar(i, { precoBrl: lerPrecoPasse(t) });
                  }}
                />
              </td>
              <td>
                <Interruptor
                  ligado={p.ativo}
                  rotulo={`${nome} ligado`}
                  aoMudar={(v) => aoLigar(i, v)}
                />
              </td>
              <td>
                <button
                  type="button"
                  class="botao botao-texto"
                  aria-label="Tirar o passe (depois clique em Salvar jogo)"
                  title="Tirar o passe (depois clique em Salvar jogo)"
                  onClick={() => {
                    setPrecos({});
                    aoMudar(passes.filter((_, j) => j !== i));
                  }}
                >
                  ×
                </button>
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
