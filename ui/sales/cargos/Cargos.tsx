import { useState } from 'preact/hooks';
import { api, Encaixe, lerConsulta, tiposDoBot, useConsulta, type PropsPagina } from '../../core';
import { AdicionarCargo, consultaCargos } from '../../discord';
import { Cabecalho, Carregando, Dialogo, LinhaStatus, Secao, useAcao } from '../../kit';
import { botDeVendas, type BotVendas } from '../base';
import '../vendas.css';
import {
  aplicarMudanca,
  corpoEquipe,
  detalheCargo,
  lerEquipe,
  modeloDe,
  MODELOS,
  PERMISSOES,
  type CargoEquipe,
  type MudancaEquipe,
} from './cargos';
import { caminhoEquipe, consultaEquipe } from './consultas';
import { SecaoCargosGasto } from './CargosGasto';
import { gravarComNovaTentativa } from './gravar';

/**
 * Writes one change of the staff list onto the list as read now; after a 409 the
 * same change goes onto the list read again, so another person's change is kept.
 */
function gravarMudanca(assinatura: string, bot: BotVendas, m: MudancaEquipe): Promise<void> {
  return gravarComNovaTentativa(
    async () => lerEquipe(await lerConsulta(consultaEquipe, assinatura, bot)),
    (atual) =>
      api(
        'PUT',
        caminhoEquipe(assinatura, bot),
        corpoEquipe(atual.version, aplicarMudanca(atual.cargos, m)),
      ),
  );
}

export function Cargos(props: PropsPagina) {
  const { assinatura, pagina } = props;
  const t = tiposDoBot(assinatura);
  const vende = t.market || t.robux;
  return (
    <div class="pagina vendas-pagina">
      <Cabecalho
        titulo={pagina.nome}
        descricao="Quem é equipe, quem administra o bot e o cargo que o cliente ganha conforme gasta."
      />
      {vende && <SecaoEquipe {...props} />}
      {vende && <SecaoCargosGasto {...props} />}
      <Encaixe nome="admins-discord" pagina={props} />
    </div>
  );
}

function SecaoEquipe({ assinatura }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const bot = botDeVendas(assinatura);
  const lido = useConsulta(consultaEquipe, [id, bot]);
  // Colours come from the server's roles; a chip stays plain until they arrive.
  const cargosServidor = useConsulta(consultaCargos, [id]).dados;
  const corDe = (cargoId: string) =>
    cargosServidor?.find((s) => s.id === cargoId)?.cor ?? undefined;
  const acao = useAcao();
  const [editando, setEditando] = useState<{ cargo: CargoEquipe; novo: boolean } | null>(null);
  const equipe = lido.dados === undefined ? null : lerEquipe(lido.dados);

  const mudar = (m: MudancaEquipe, sucesso: string) =>
    acao.rodar(async () => {
      await gravarMudanca(id, bot, m);
      await lido.recarregar();
    }, sucesso);

  return (
    <Secao
      rotulo="Equipe"
      descricao="Os cargos que mexem na loja pelo Discord. O dono sempre pode tudo."
    >
      <LinhaStatus erro={acao.erro ?? lido.erro} sucesso={acao.sucesso} />
      {equipe === null ? (
        <Carregando />
      ) : (
        <>
          {equipe.cargos.length === 0 ? (
            <p class="vendas-vazio">Sem cargos adicionados ainda</p>
          ) : (
            <ul class="vendas-chips" aria-label="Cargos da equipe">
              {equipe.cargos.map((c) => (
                // The colour marks the chip's edge and a dot: as text colour it could
                // be unreadable on the page's background.
                <li
                  key={c.cargoId}
                  class={corDe(c.cargoId) ? 'vendas-chip vendas-chip-cor' : 'vendas-chip'}
                  style={corDe(c.cargoId) ? { '--cor-cargo': corDe(c.cargoId) } : undefined}
                >
                  <button
                    type="button"
                    class="vendas-abrir"
                    onClick={() => setEditando({ cargo: c, novo: false })}
                  >
                    @{c.cargoNome}
                  </button>
                  <span class="vendas-sub">{detalheCargo(c)}</span>
                  <button
                    type="button"
                    class="botao-texto"
                    aria-label={`Tirar @${c.cargoNome} da equipe`}
                    disabled={acao.ocupado}
                    onClick={() =>
                      void mudar(
                        { tipo: 'tirar', cargoId: c.cargoId },
                        `@${c.cargoNome} saiu da equipe.`,
                      )
                    }
                  >
                    ×
                  </button>
                </li>
              ))}
            </ul>
          )}
          <AdicionarCargo
            escolhidos={equipe.cargos.map((c) => c.cargoId)}
            rotulo="Adicionar cargo à equipe"
            primeiro="+ Adicionar cargo"
            assinatura={id}
            aoAdicionar={(cargoId, nome) =>
              setEditando({
                cargo: {
                  cargoId,
                  cargoNome: nome,
                  permissoes: ['ver_pedidos'],
                  cargoExiste: true,
                  abaixoDoBot: true,
                },
                novo: true,
              })
            }
          />
        </>
      )}
      {editando && (
        <DialogoCargo
          cargo={editando.cargo}
          novo={editando.novo}
          ocupado={acao.ocupado}
          salvar={async (permissoes) => {
            const c = editando.cargo;
            const deu = await mudar(
              { tipo: 'por', cargoId: c.cargoId, cargoNome: c.cargoNome, permissoes },
              editando.novo ? `@${c.cargoNome} entrou na equipe.` : 'Permissões salvas.',
            );
            if (deu) setEditando(null);
          }}
          aoFechar={() => setEditando(null)}
        />
      )}
    </Secao>
  );
}

function DialogoCargo({
  cargo,
  novo,
  ocupado,
  salvar,
  aoFechar,
}: {
  cargo: CargoEquipe;
  novo: boolean;
  ocupado: boolean;
  salvar: (permissoes: string[]) => Promise<void>;
  aoFechar: () => void;
}) {
  const [marcadas, setMarcadas] = useState<string[]>(cargo.permissoes);
  const modelo = modeloDe(marcadas);
  return (
    <Dialogo
      titulo="Configure o cargo"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={ocupado || marcadas.length === 0}
            onClick={() =>
              void salvar(PERMISSOES.map(([k]) => k).filter((k) => marcadas.includes(k)))
            }
          >
            {novo ? 'Adicionar à equipe' : 'Salvar'}
          </button>
        </>
      }
    >
      <p>
        O que <strong>@{cargo.cargoNome}</strong> pode fazer na loja.
      </p>
      <div class="vendas-acoes" role="group" aria-label="Modelo:">
        <span>Modelo:</span>
        {MODELOS.map((m) => (
          <button
            key={m.nome}
            type="button"
            class="botao"
            aria-pressed={modelo === m.nome}
            onClick={() => setMarcadas([...m.permissoes])}
          >
            {m.nome}
          </button>
        ))}
      </div>
      <ul class="vendas-lista">
        {PERMISSOES.map(([k, rotulo]) => (
          <li key={k}>
            <label>
              <input
                type="checkbox"
                checked={marcadas.includes(k)}
                onChange={(e) => {
                  const on = e.currentTarget.checked;
                  setMarcadas((atual) => (on ? [...atual, k] : atual.filter((x) => x !== k)));
                }}
              />{' '}
              {rotulo}
            </label>
          </li>
        ))}
      </ul>
    </Dialogo>
  );
}
