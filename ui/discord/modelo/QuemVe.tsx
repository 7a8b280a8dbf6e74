import { Interruptor } from '../../kit';
import { cargosQueSempreVeem, type ModeloServidor } from './modelo';

interface Props {
  modelo: ModeloServidor;
  /** null: everybody sees it. */
  cargos: string[] | null;
  soLeitura: boolean;
  rotuloPrivado: string;
  dicaPrivado?: string;
  aoMudar: (cargos: string[] | null, soLeitura: boolean) => void;
}

/**
 * The privacy switch, "Quem pode ver" (roles that always see are ticked and
 * locked) and "Só leitura": the second step of the channel and category dialogs.
 */
export function QuemVe({ modelo, cargos, soLeitura, rotuloPrivado, dicaPrivado, aoMudar }: Props) {
  const sempre = cargosQueSempreVeem(modelo);
  const privado = cargos !== null;
  return (
    <div class="md-quem-ve">
      <div class="md-linha-interruptor">
        <div>
          <span class="md-rotulo">{rotuloPrivado}</span>
          {dicaPrivado ? <p class="md-dica">{dicaPrivado}</p> : null}
        </div>
        <Interruptor
          ligado={privado}
          rotulo={rotuloPrivado}
          guia="modelo-privado"
          aoMudar={(ligado) => aoMudar(ligado ? [] : null, soLeitura)}
        />
      </div>
      {privado ? (
        <fieldset class="md-cargos-que-veem">
          <legend class="md-rotulo">Quem pode ver</legend>
          {modelo.cargos.length === 0 ? (
            <p class="md-dica">Nenhum cargo no modelo ainda. Crie na aba Cargos.</p>
          ) : (
            modelo.cargos.map((c) => {
              const travado = sempre.includes(c.id);
              return (
                <label key={c.id} class="md-marcar">
                  <input
                    type="checkbox"
                    checked={travado || cargos.includes(c.id)}
                    disabled={travado}
                    onChange={(e) => {
                      const marcado = e.currentTarget.checked;
                      aoMudar(
                        marcado ? [...cargos, c.id] : cargos.filter((x) => x !== c.id),
                        soLeitura,
                      );
                    }}
                  />
                  <span>{c.nome}</span>
                </label>
              );
            })
          )}
        </fieldset>
      ) : null}
      <div class="md-linha-interruptor">
        <div>
          <span class="md-rotulo">Só leitura</span>
          <p class="md-dica">
            Ninguém envia mensagem (Administrador envia). Bom pra regras e avisos.
          </p>
        </div>
        <Interruptor
          ligado={soLeitura}
          rotulo="Só leitura"
          aoMudar={(ligado) => aoMudar(cargos, ligado)}
        />
      </div>
    </div>
  );
}
