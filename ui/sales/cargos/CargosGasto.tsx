/** The roles page's spend-role sections: the Robux record's tiers or the store's tiers. */
import { useId, useState } from 'preact/hooks';
import { api, ehDono, lerConsulta, useConsulta, type PropsPagina } from '../../core';
import { AdicionarCargo, consultaCargos } from '../../discord';
import {
  Carregando,
  Dialogo,
  dinheiro,
  dinheiroCentavos,
  LinhaStatus,
  numero,
  Secao,
  Segmentos,
  useAcao,
} from '../../kit';
import { botDeVendas } from '../base';
import {
  aplicarMudancaFaixa,
  corpoFaixaLoja,
  lerCargosGastoLoja,
  lerCargosGastoRobux,
  lerReais,
  MAX_FAIXAS,
  MAX_NOME_FAIXA,
  nomeDaFaixa,
  type FaixaRobux,
  type MudancaFaixa,
} from './cargos';
import {
  caminhoCargosGastoLoja,
  caminhoCargosGastoRobux,
  consultaCargosGastoLoja,
  consultaCargosGastoRobux,
} from './consultas';
import { gravarComNovaTentativa } from './gravar';

const TITULO = 'Cargo por gasto';
const DESCRICAO =
  'O cliente ganha o cargo sozinho quando o que já gastou passa da faixa (e nunca perde depois).';
const VAZIO = 'Sem faixas ainda. Ex.: gastou R$ 100 → @VIP';
const TIRADA = 'Faixa tirada. Quem já ganhou continua com o cargo.';
const ADICIONADA = 'Faixa adicionada.';

export function SecaoCargosGasto(props: PropsPagina) {
  return botDeVendas(props.assinatura) === 'loja' ? (
    <CargosGastoLoja {...props} />
  ) : (
    <CargosGastoRobux {...props} />
  );
}

/** Writes one change merged into the Robux record as read now, once more after a 409. */
function gravarFaixa(assinatura: string, m: MudancaFaixa): Promise<void> {
  return gravarComNovaTentativa(
    () => lerConsulta(consultaCargosGastoRobux, assinatura),
    (atual) => api('PUT', caminhoCargosGastoRobux(assinatura), aplicarMudancaFaixa(atual, m)),
  );
}

type Acumulo = 'so-mais-alto' | 'acumula';

function CargosGastoRobux({ assinatura }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const dono = ehDono(assinatura);
  const lido = useConsulta(consultaCargosGastoRobux, [id]);
  const acao = useAcao();
  const [editando, setEditando] = useState<{ faixa: FaixaRobux; nova: boolean } | null>(null);
  const registro = lido.dados === undefined ? null : lerCargosGastoRobux(lido.dados);

  const mudar = (m: MudancaFaixa, sucesso: string) => acao.rodar(() => gravarFaixa(id, m), sucesso);

  const cheio = registro !== null && registro.faixas.length >= MAX_FAIXAS;
  return (
    <Secao rotulo={TITULO} descricao={DESCRICAO}>
      <LinhaStatus erro={acao.erro ?? lido.erro} sucesso={acao.sucesso} />
      {registro === null ? (
        <Carregando />
      ) : (
        <>
          {registro.faixas.length === 0 ? (
            <p class="vendas-vazio">{VAZIO}</p>
          ) : (
            <ul class="vendas-chips" aria-label="Faixas de gasto">
              {registro.faixas.map((f) => (
                <li key={f.id} class="vendas-chip">
                  {dono ? (
                    <button
                      type="button"
                      class="vendas-abrir"
                      onClick={() => setEditando({ faixa: f, nova: false })}
                    >
                      @{f.cargoNome}
                    </button>
                  ) : (
                    <span>@{f.cargoNome}</span>
                  )}
                  <span class="vendas-sub">a partir de {dinheiro(f.valor)}</span>
                  {dono && (
                    <button
                      type="button"
                      class="botao-texto"
                      aria-label={`Tirar a faixa de @${f.cargoNome}`}
                      disabled={acao.ocupado}
                      onClick={() => void mudar({ tipo: 'tirar', id: f.id }, TIRADA)}
                    >
                      ×
                    </button>
                  )}
                </li>
              ))}
            </ul>
          )}
          {dono && registro.faixas.length > 1 && (
            <Segmentos<Acumulo>
              rotulo="Quando o cliente passa de mais de uma faixa"
              opcoes={[
                { valor: 'so-mais-alto', rotulo: 'Só o cargo mais alto' },
                { valor: 'acumula', rotulo: 'Acumula os cargos' },
              ]}
              valor={registro.removerCargoAnterior ? 'so-mais-alto' : 'acumula'}
              aoEscolher={(v) => {
                const remover = v === 'so-mais-alto';
                // Choosing the current one writes nothing.
                if (acao.ocupado || remover === registro.removerCargoAnterior) return;
                void mudar(
                  { tipo: 'remover-anterior', valor: remover },
                  remover ? 'Agora fica só o cargo mais alto.' : 'Agora os cargos acumulam.',
                );
              }}
            />
          )}
          {dono &&
            (cheio ? (
              <button type="button" class="botao" disabled>
                + Adicionar faixa
              </button>
            ) : (
              <AdicionarCargo
                escolhidos={[]}
                rotulo="Adicionar faixa de gasto"
                primeiro="+ Adicionar faixa"
                assinatura={id}
                aoAdicionar={(cargoId, nome) =>
                  setEditando({
                    faixa: {
                      id: crypto.randomUUID(),
                      nome,
                      valor: 0,
                      cargoId,
                      cargoNome: nome,
                      beneficio: '',
                    },
                    nova: true,
                  })
                }
              />
            ))}
        </>
      )}
      {editando && (
        <DialogoFaixa
          cargoNome={editando.faixa.cargoNome}
          valorInicial={editando.faixa.valor}
          nomeInicial={editando.nova ? '' : editando.faixa.nome}
          nova={editando.nova}
          ocupado={acao.ocupado}
          salvar={async (valor, nome) => {
            const f = editando.faixa;
            const deu = await mudar(
              {
                tipo: 'por',
                faixa: { ...f, valor, nome: nomeDaFaixa(nome, f.cargoNome) },
              },
              editando.nova ? ADICIONADA : 'Faixa salva.',
            );
            if (deu) setEditando(null);
          }}
          aoFechar={() => setEditando(null)}
        />
      )}
    </Secao>
  );
}

function CargosGastoLoja({ assinatura }: PropsPagina) {
  const id = assinatura.assinatura.id;
  const dono = ehDono(assinatura);
  const lido = useConsulta(consultaCargosGastoLoja, [id]);
  const cargos = useConsulta(consultaCargos, [id]).dados;
  const acao = useAcao();
  const [nova, setNova] = useState<{ cargoId: string; cargoNome: string } | null>(null);
  const lista = lido.dados === undefined ? null : lerCargosGastoLoja(lido.dados);
  const nomeDoCargo = (cargoId: string, padrao: string) =>
    cargos?.find((c) => c.id === cargoId)?.nome ?? padrao;

  // The list's version is the one read now; the list is read again whatever the outcome.
  const escrever = (gravar: (version: number | null) => Promise<unknown>, sucesso: string) =>
    acao.rodar(async () => {
      try {
        await gravar(lerCargosGastoLoja(await lerConsulta(consultaCargosGastoLoja, id)).version);
      } finally {
        await lido.recarregar();
      }
    }, sucesso);

  return (
    <Secao rotulo={TITULO} descricao={DESCRICAO}>
      <LinhaStatus erro={acao.erro ?? lido.erro} sucesso={acao.sucesso} />
      {lista === null ? (
        <Carregando />
      ) : (
        <>
          {lista.faixas.length === 0 ? (
            <p class="vendas-vazio">{VAZIO}</p>
          ) : (
            <ul class="vendas-chips" aria-label="Faixas de gasto">
              {lista.faixas.map((f) => {
                const nome = nomeDoCargo(f.cargoId, f.nome || f.cargoId);
                return (
                  <li key={f.id} class="vendas-chip">
                    <span>@{nome}</span>
                    <span class="vendas-sub">a partir de {dinheiroCentavos(f.valorCentavos)}</span>
                    {dono && (
                      <button
                        type="button"
                        class="botao-texto"
                        aria-label={`Tirar a faixa de @${nome}`}
                        disabled={acao.ocupado}
                        onClick={() =>
                          void escrever(
                            (version) =>
                              api(
                                'DELETE',
                                `${caminhoCargosGastoLoja(id)}/${encodeURIComponent(f.id)}` +
                                  (version === null ? '' : `?version=${version}`),
                              ),
                            TIRADA,
                          )
                        }
                      >
                        ×
                      </button>
                    )}
                  </li>
                );
              })}
            </ul>
          )}
          {dono && (
            <AdicionarCargo
              escolhidos={[]}
              rotulo="Adicionar faixa de gasto"
              primeiro="+ Adicionar faixa"
              assinatura={id}
              aoAdicionar={(cargoId, cargoNome) => setNova({ cargoId, cargoNome })}
            />
          )}
        </>
      )}
      {nova && (
        <DialogoFaixa
          cargoNome={nova.cargoNome || nova.cargoId}
          valorInicial={0}
          nomeInicial=""
          nova
          ocupado={acao.ocupado}
          salvar={async (valor, nome) => {
            const deu = await escrever(
              (version) =>
                api(
                  'POST',
                  caminhoCargosGastoLoja(id),
                  corpoFaixaLoja(version, nome, valor, nova.cargoId),
                ),
              ADICIONADA,
            );
            if (deu) setNova(null);
          }}
          aoFechar={() => setNova(null)}
        />
      )}
    </Secao>
  );
}

/** Characters other than digits, "." and "," are dropped as they are typed. */
const soValor = (t: string) => t.replace(/[^\d.,]/g, '');

function DialogoFaixa({
  cargoNome,
  valorInicial,
  nomeInicial,
  nova,
  ocupado,
  salvar,
  aoFechar,
}: {
  cargoNome: string;
  valorInicial: number;
  nomeInicial: string;
  nova: boolean;
  ocupado: boolean;
  salvar: (valor: number, nome: string) => Promise<void>;
  aoFechar: () => void;
}) {
  const [valor, setValor] = useState(valorInicial > 0 ? numero(valorInicial) : '');
  const [nome, setNome] = useState(nomeInicial);
  const idValor = useId();
  const idNome = useId();
  const idDica = useId();
  const reais = lerReais(valor);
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
            disabled={ocupado || reais === null}
            onClick={() => {
              if (reais !== null) void salvar(reais, nome);
            }}
          >
            {nova ? 'Adicionar faixa' : 'Salvar'}
          </button>
        </>
      }
    >
      <p>
        Quem passar desse gasto ganha <strong>@{cargoNome}</strong> sozinho.
      </p>
      <div class="vendas-motivo">
        <label for={idValor}>Gastou a partir de (R$)</label>
        <input
          id={idValor}
          type="text"
          inputMode="decimal"
          placeholder="Ex.: 100"
          value={valor}
          onInput={(e) => {
            const limpo = soValor(e.currentTarget.value);
            e.currentTarget.value = limpo;
            setValor(limpo);
          }}
        />
      </div>
      <div class="vendas-motivo">
        <label for={idNome}>Nome da faixa</label>
        <input
          id={idNome}
          type="text"
          maxLength={MAX_NOME_FAIXA}
          aria-describedby={idDica}
          value={nome}
          onInput={(e) => setNome(e.currentTarget.value.slice(0, MAX_NOME_FAIXA))}
        />
        <p id={idDica} class="vendas-sub">
          Só pra você se achar. Ex.: VIP, Cliente fiel.
        </p>
      </div>
    </Dialogo>
  );
}
