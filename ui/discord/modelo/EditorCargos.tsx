import { BadgeCheck, GripVertical, Plus } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { Icone, Interruptor } from '../../kit';
import { useArrastePonteiro } from '../mensagem';
import {
  apagarCargo,
  COR_SEM_COR,
  comPermissao,
  moverCargo,
  NOME_MAXIMO,
  novoCargo,
  novoId,
  PERMISSOES,
  temPermissao,
  trocarCargo,
  type CargoModelo,
  type ModeloServidor,
} from './modelo';

interface Props {
  modelo: ModeloServidor;
  mudar: (m: ModeloServidor) => void;
}

function Chave({
  rotulo,
  dica,
  ligado,
  aoMudar,
  guia,
}: {
  rotulo: string;
  dica?: string | null;
  ligado: boolean;
  aoMudar: (v: boolean) => void;
  guia?: string;
}) {
  return (
    <div class="md-linha-interruptor">
      <div>
        <span class="md-rotulo">{rotulo}</span>
        {dica ? <p class="md-dica">{dica}</p> : null}
      </div>
      <Interruptor ligado={ligado} rotulo={rotulo} aoMudar={aoMudar} guia={guia} />
    </div>
  );
}

/** The "Cargos" tab: the ordered role list and the selected role's settings. */
export function EditorCargos({ modelo, mudar }: Props) {
  const [escolhido, setEscolhido] = useState<string | null>(null);
  const arraste = useArrastePonteiro({
    quantidade: modelo.cargos.length,
    aoMover: (de, para) => mudar(moverCargo(modelo, de, para)),
  });
  const cargo = modelo.cargos.find((c) => c.id === escolhido) ?? null;
  const trocar = (c: CargoModelo) => mudar(trocarCargo(modelo, c));

  return (
    <div class="md-cargos">
      <div class="md-cargos-lista">
        <div class="md-cargos-topo">
          <p class="md-dica">Arraste pra mudar a ordem: o de cima manda nos de baixo.</p>
          <button
            type="button"
            class="md-mini"
            aria-label="Novo cargo"
            title="Novo cargo"
            data-guia="modelo-novo-cargo"
            onClick={() => {
              const c = novoCargo(novoId());
              mudar({ ...modelo, cargos: [...modelo.cargos, c] });
              setEscolhido(c.id);
            }}
          >
            <Icone icone={Plus} />
          </button>
        </div>
        {modelo.cargos.length === 0 ? <p class="md-dica">Nenhum cargo ainda.</p> : null}
        <ul class="md-lista" data-guia="modelo-cargos">
          {modelo.cargos.map((c, i) => (
            <li
              key={c.id}
              ref={arraste.linha(i)}
              class={c.id === escolhido ? 'md-cargo escolhido' : 'md-cargo'}
              data-cargo={c.nome}
            >
              <button
                type="button"
                class="md-alca"
                aria-label={`Mover o cargo ${c.nome}`}
                {...arraste.alca(i)}
              >
                <Icone icone={GripVertical} tamanho={14} />
              </button>
              <button
                type="button"
                class="md-cargo-nome"
                aria-pressed={c.id === escolhido}
                onClick={() => setEscolhido(c.id)}
              >
                <span class="md-bolinha" style={{ background: c.cor ?? COR_SEM_COR }} />
                <span>{c.nome}</span>
                {c.verificado ? (
                  <Icone icone={BadgeCheck} tamanho={14} rotulo="verificado" />
                ) : null}
              </button>
            </li>
          ))}
        </ul>
      </div>
      <div class="md-cargo-ajustes">
        {cargo ? (
          <>
            <label class="md-campo">
              <span class="md-rotulo">Nome do cargo</span>
              <input
                type="text"
                maxLength={NOME_MAXIMO}
                value={cargo.nome}
                onInput={(e) => trocar({ ...cargo, nome: e.currentTarget.value })}
              />
            </label>
            <div class="md-campo">
              <label class="md-rotulo" for={`cor-${cargo.id}`}>
                Cor do cargo
              </label>
              <div class="md-cor">
                <input
                  id={`cor-${cargo.id}`}
                  type="color"
                  value={cargo.cor ?? COR_SEM_COR}
                  onInput={(e) => trocar({ ...cargo, cor: e.currentTarget.value })}
                />
                <button
                  type="button"
                  class="botao"
                  aria-pressed={cargo.cor === null}
                  onClick={() => trocar({ ...cargo, cor: null })}
                >
                  Sem cor
                </button>
              </div>
            </div>
            <Chave
              rotulo="Cargo de verificado"
              dica="Quem se verifica ganha este cargo. Só um pode ser."
              ligado={cargo.verificado}
              guia="modelo-verificado"
              aoMudar={(v) => trocar({ ...cargo, verificado: v })}
            />
            <Chave
              rotulo="Mostrar separado"
              dica="Aparece num grupo próprio na lista de membros."
              ligado={cargo.separado}
              aoMudar={(v) => trocar({ ...cargo, separado: v })}
            />
            <Chave
              rotulo="Qualquer um pode mencionar"
              ligado={cargo.mencionavel}
              aoMudar={(v) => trocar({ ...cargo, mencionavel: v })}
            />
            <fieldset class="md-permissoes">
              <legend class="md-rotulo">Permissões</legend>
              {PERMISSOES.map((p) => (
                <Chave
                  key={p.nome}
                  rotulo={p.nome}
                  dica={p.dica}
                  ligado={temPermissao(cargo.permissoes, p.bit)}
                  aoMudar={(v) =>
                    trocar({ ...cargo, permissoes: comPermissao(cargo.permissoes, p.bit, v) })
                  }
                />
              ))}
              <p class="md-dica">O bot só consegue criar cargo com permissão que ele mesmo tem.</p>
            </fieldset>
            <button
              type="button"
              class="botao botao-perigo"
              onClick={() => {
                mudar(apagarCargo(modelo, cargo.id));
                setEscolhido(null);
              }}
            >
              Apagar cargo
            </button>
          </>
        ) : (
          <p class="md-dica">Clique num cargo pra ajustar.</p>
        )}
      </div>
    </div>
  );
}
