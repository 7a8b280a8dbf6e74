import { useId, useState } from 'preact/hooks';
import { api, ehDono, useConsulta, type PropsPagina } from '../../core';
import {
  Abas,
  Cabecalho,
  Carregando,
  data,
  Dialogo,
  FalhaCarregar,
  LinhaStatus,
  lerData,
  membros,
  numeroFinito,
  PainelAba,
  Pilula,
  tempoRelativo,
  texto,
  useAcao,
  useAtraso,
  type Aba,
} from '../../kit';
import { passosVerificacao, primeiroPassoPendente, type PassoVerificacao } from './checklist';
import { consultaMembro, consultaMembros, consultaServidoresBot } from './consultas';
import { useCopiaVerificacao } from './copia';
import { Portao } from './Portao';
import { confirmaExcluir, frasePuxada, idade, rodarLotes, type Totais } from './regras';
import { caminhoOauth } from './salvar';
import { useCopiar } from './useCopiar';
import './verificacao.css';

type Situacao = 'todos' | 'ativos' | 'revogados';
const DIA = 86_400_000;
const diasDesde = (v: unknown): number | null => {
  const d = lerData(typeof v === 'string' ? v : null);
  return d ? (Date.now() - d.getTime()) / DIA : null;
};
const str = (v: unknown): string | null => {
  const t = texto(v);
  return t === undefined || t === '' ? null : t;
};
const https = (v: unknown): string | null => {
  const t = str(v);
  return t?.startsWith('https://') ? t : null;
};

function Avatar({ url, nome }: { url: string | null; nome: string | null }) {
  return url ? (
    <img class="tk-avatar" src={url} alt="" />
  ) : (
    <span class="tk-avatar" aria-hidden="true">
      {nome ? [...nome][0]?.toUpperCase() : '?'}
    </span>
  );
}

/** Everybody who verified: search, tabs, pages, pull, reapply, delete all. */
export function Membros({ assinatura: registro, abrirPagina }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const [digitado, setDigitado] = useState('');
  const [busca, setBusca] = useState('');
  const [situacao, setSituacao] = useState<Situacao>('todos');
  const [pagina, setPagina] = useState(1);
  const base = useId();
  const c = useCopiaVerificacao(assinatura);
  const lista = useConsulta(consultaMembros, [assinatura, situacao, String(pagina), busca]);
  const acao = useAcao();
  const [lote, setLote] = useState<'puxar' | 'reaplicar' | null>(null);
  const [dialogo, setDialogo] = useState<'puxar' | 'excluir' | null>(null);
  const [portao, setPortao] = useState<PassoVerificacao | null>(null);
  const [membro, setMembro] = useState<string | null>(null);
  const link = useCopiar(1800);

  // The search applies 300 ms after the last key and goes back to page 1.
  useAtraso(
    () => {
      if (digitado !== busca) {
        setBusca(digitado);
        setPagina(1);
      }
    },
    300,
    digitado,
  );

  const d = membros(lista.dados);
  const itens = Array.isArray(d.itens) ? d.itens.map(membros) : [];
  const total = numeroFinito(d.total) ?? 0;
  const porPagina = numeroFinito(d.por_pagina) ?? 50;
  const paginas = Math.max(1, Math.ceil(total / Math.max(1, porPagina)));
  const contagens = membros(d.contagens);
  const ativos = numeroFinito(c.servico?.membros_ativos) ?? 0;

  const portaoDe4 = (): boolean => {
    const falta = primeiroPassoPendente(passosVerificacao(c.servico, registro), 4);
    if (falta) setPortao(falta);
    return falta !== null;
  };

  const reler = () => {
    void lista.recarregar();
    void c.recarregar();
  };

  // The success sentence of the last run, shown in the status line.
  const [frase, setFrase] = useState<string | null>(null);
  const rodarComFrase = (tipo: 'puxar' | 'reaplicar', destino: string | null) => {
    setFrase(null);
    if (lote) return;
    setLote(tipo);
    const caminho = tipo === 'puxar' ? '/restaurar' : '/reaplicar-cargo';
    void acao
      .rodar(async () => {
        try {
          const t = await rodarLotes((cursor) => {
            const q = new URLSearchParams();
            if (cursor !== null) q.set('cursor', cursor);
            if (destino !== null) q.set('destino', destino);
            const s = q.toString();
            return api('POST', caminhoOauth(assinatura, `${caminho}${s ? `?${s}` : ''}`));
          });
          setFrase(frasePuxada(t));
        } catch (e) {
          const parciais = (e as { totais?: Totais }).totais;
          const msg = e instanceof Error ? e.message : String(e);
          // Cut by a failure: the totals so far with the error, never the success sentence.
          throw new Error(
            parciais && parciais.lotes > 0 ? `${frasePuxada(parciais)} ${msg}` : msg,
            {
              cause: e,
            },
          );
        }
      })
      .finally(() => {
        setLote(null);
        reler();
      });
  };

  const vazio =
    busca.trim() !== ''
      ? 'Ninguém com esse nome ou ID.'
      : situacao === 'revogados'
        ? 'Ninguém tirou a autorização.'
        : 'Ninguém se verificou ainda. Publique o painel num canal pra começar.';

  const abas: Aba<Situacao>[] = (
    [
      ['todos', 'Todos'],
      ['ativos', 'Protegidos'],
      ['revogados', 'Saíram'],
    ] as const
  ).map(([id, nome]) => ({ id, rotulo: `${nome} ${numeroFinito(contagens[id]) ?? 0}` }));

  return (
    <div class="pagina vf-pagina">
      <Cabecalho
        titulo="Membros"
        descricao="Todo mundo que se verificou. Clique numa pessoa pra ver os detalhes ou puxar ela pro servidor."
      >
        {ehDono(registro) ? (
          <button
            type="button"
            class="botao botao-perigo"
            disabled={lote !== null || total === 0}
            onClick={() => setDialogo('excluir')}
          >
            Excluir todo mundo
          </button>
        ) : null}
        <button
          type="button"
          class="botao botao-primario"
          title="Põe no servidor todo mundo que autorizou e não está lá"
          disabled={lote !== null}
          onClick={() => {
            if (!portaoDe4()) setDialogo('puxar');
          }}
        >
          {lote === 'puxar' ? 'Puxando…' : 'Puxar todo mundo'}
        </button>
      </Cabecalho>
      <input
        type="search"
        class="campo tk-busca"
        placeholder="Pesquisar por nome ou ID do Discord"
        aria-label="Pesquisar por nome ou ID do Discord"
        value={digitado}
        onInput={(e) => setDigitado(e.currentTarget.value)}
      />
      <Abas
        abas={abas}
        atual={situacao}
        aoEscolher={(s) => {
          setSituacao(s);
          setPagina(1);
        }}
        rotulo="Membros"
        base={base}
      />
      <PainelAba base={base} id={situacao}>
        {lista.dados === undefined ? (
          lista.erro ? (
            <FalhaCarregar detalhe={lista.erro} aoTentar={() => void lista.recarregar()} />
          ) : (
            <Carregando />
          )
        ) : itens.length === 0 ? (
          <p class="tk-vazio">{vazio}</p>
        ) : (
          <ul class="vf-lista" data-guia="membros-lista">
            {itens.map((m) => {
              const id = str(m.discord_user_id) ?? '';
              const nome = str(m.username);
              const conta = diasDesde(m.conta_criada_em);
              return (
                <li key={id}>
                  <button type="button" class="vf-linha" onClick={() => setMembro(id)}>
                    <Avatar url={https(m.avatar_url)} nome={nome} />
                    <span class="vf-linha-texto">
                      <span class="tk-nome">{nome ?? 'Usuário do Discord'}</span>
                      <span class="tk-sub">{id}</span>
                    </span>
                    {str(m.revoked_at) ? (
                      <Pilula tom="alerta">Saiu</Pilula>
                    ) : m.no_servidor_atual === true ? (
                      <Pilula tom="ok">Voltou no resgate</Pilula>
                    ) : (
                      <Pilula tom="ok">Protegido</Pilula>
                    )}
                    {conta !== null ? (
                      <span title="Idade da conta do Discord">
                        <Pilula>{`conta de ${idade(conta)}`}</Pilula>
                      </span>
                    ) : null}
                    <span class="tk-sub">{`verificou ${tempoRelativo(str(m.verified_at))}`}</span>
                  </button>
                </li>
              );
            })}
          </ul>
        )}
        {paginas > 1 ? (
          <div class="vf-paginas">
            <button
              type="button"
              class="botao"
              disabled={pagina <= 1}
              onClick={() => setPagina(pagina - 1)}
            >
              Anterior
            </button>
            <span>{`Página ${pagina} de ${paginas}`}</span>
            <button
              type="button"
              class="botao"
              disabled={pagina >= paginas}
              onClick={() => setPagina(pagina + 1)}
            >
              Próxima
            </button>
          </div>
        ) : null}
      </PainelAba>
      <div class="vf-acoes-lista">
        <button
          type="button"
          class="botao-texto"
          title="Dá o cargo de verificado (e os extras) de novo pra todo mundo que autorizou"
          disabled={lote !== null}
          onClick={() => {
            if (!portaoDe4()) rodarComFrase('reaplicar', null);
          }}
        >
          {lote === 'reaplicar' ? 'Reaplicando…' : 'Reaplicar cargo em todo mundo'}
        </button>
        <button
          type="button"
          class="botao-texto"
          onClick={() =>
            void link.copiar(
              typeof c.servico?.verification_url === 'string' ? c.servico.verification_url : '',
            )
          }
        >
          {link.copiado ? 'Link copiado ✓' : 'Copiar link de verificação'}
        </button>
      </div>
      <LinhaStatus erro={acao.erro} sucesso={frase} />
      {dialogo === 'puxar' ? (
        <DialogoPuxar
          assinatura={assinatura}
          ativos={ativos}
          aoFechar={() => setDialogo(null)}
          aoPuxar={(destino) => {
            setDialogo(null);
            rodarComFrase('puxar', destino);
          }}
        />
      ) : null}
      {dialogo === 'excluir' ? (
        <DialogoExcluir
          assinatura={assinatura}
          total={ativos + (numeroFinito(c.servico?.membros_revogados) ?? 0)}
          dono={ehDono(registro)}
          aoFechar={() => setDialogo(null)}
          aoExcluir={reler}
        />
      ) : null}
      {membro ? (
        <DialogoMembro
          assinatura={assinatura}
          id={membro}
          aoFechar={() => setMembro(null)}
          aoPuxar={reler}
        />
      ) : null}
      {portao ? (
        <Portao passo={portao} aoFechar={() => setPortao(null)} abrirPagina={abrirPagina} />
      ) : null}
    </div>
  );
}

function DialogoPuxar({
  assinatura,
  ativos,
  aoFechar,
  aoPuxar,
}: {
  assinatura: string;
  ativos: number;
  aoFechar: () => void;
  aoPuxar: (destino: string | null) => void;
}) {
  const leitura = useConsulta(consultaServidoresBot, [assinatura]);
  const servidores = (
    Array.isArray(membros(leitura.dados).servidores)
      ? (membros(leitura.dados).servidores as unknown[])
      : []
  ).map(membros);
  const principal = servidores.find((s) => s.principal === true);
  const [escolhido, setEscolhido] = useState<string | null>(null);
  const atual = escolhido ?? str(principal?.id) ?? str(servidores[0]?.id);
  const sel = servidores.find((s) => str(s.id) === atual);
  const outro = sel !== undefined && sel.principal !== true;
  return (
    <Dialogo
      titulo="Puxar todo mundo"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={!sel}
            onClick={() => aoPuxar(outro ? str(sel?.id) : null)}
          >
            {`Puxar pra ${str(sel?.nome) ?? ''}`}
          </button>
        </>
      }
    >
      <p>
        {`Quem se verificou (${ativos}${ativos === 1 ? ' pessoa' : ' pessoas'}) entra sozinho no servidor que você escolher. Quem já está lá não muda nada.`}
      </p>
      {leitura.dados === undefined ? (
        <p>Buscando os servidores do bot…</p>
      ) : (
        <div class="vf-servidores" role="radiogroup" aria-label="Servidor">
          {servidores.map((s) => {
            const id = str(s.id) ?? '';
            const nome = str(s.nome) ?? '';
            return (
              <label key={id} class="vf-escolha">
                <input
                  type="radio"
                  name="vf-servidor"
                  checked={id === atual}
                  onChange={() => setEscolhido(id)}
                />
                <Avatar url={https(s.icone)} nome={nome} />
                {nome}
                {s.principal === true ? <span class="tk-sub">servidor do bot</span> : null}
              </label>
            );
          })}
        </div>
      )}
      {outro ? (
        <p>Em outro servidor a pessoa entra sem cargo: os cargos são do servidor do bot.</p>
      ) : null}
      <p class="dica">O servidor não está na lista? Convide o bot pra ele primeiro.</p>
    </Dialogo>
  );
}

function DialogoExcluir({
  assinatura,
  total,
  dono,
  aoFechar,
  aoExcluir,
}: {
  assinatura: string;
  total: number;
  dono: boolean;
  aoFechar: () => void;
  aoExcluir: () => void;
}) {
  const [palavra, setPalavra] = useState('');
  const acao = useAcao();
  return (
    <Dialogo
      titulo="Excluir todo mundo?"
      aoFechar={aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Cancelar
          </button>
          {dono ? (
            <button
              type="button"
              class="botao botao-perigo"
              disabled={!confirmaExcluir(palavra) || acao.ocupado}
              onClick={() =>
                void acao
                  .rodar(() =>
                    api('POST', caminhoOauth(assinatura, '/membros/excluir-todos'), {
                      confirmar: 'EXCLUIR',
                    }),
                  )
                  .then((ok) => {
                    aoExcluir();
                    if (ok) aoFechar();
                  })
              }
            >
              {acao.ocupado ? 'Excluindo…' : 'Excluir todo mundo'}
            </button>
          ) : null}
        </>
      }
    >
      <p>
        {`Apaga as ${total} autorizações desta verificação. Ninguém volta no `}
        <strong>Puxar todo mundo</strong>
        {' até se verificar de novo. Quem já está no servidor continua lá, com os cargos. '}
        <strong>Não tem como desfazer.</strong>
      </p>
      {dono ? (
        <label class="campo-vertical">
          Pra confirmar, digite EXCLUIR
          <input class="campo" value={palavra} onInput={(e) => setPalavra(e.currentTarget.value)} />
        </label>
      ) : (
        <p>Só o dono do bot pode excluir todo mundo.</p>
      )}
      <LinhaStatus erro={acao.erro} />
    </Dialogo>
  );
}

function DialogoMembro({
  assinatura,
  id,
  aoFechar,
  aoPuxar,
}: {
  assinatura: string;
  id: string;
  aoFechar: () => void;
  aoPuxar: () => void;
}) {
  const leitura = useConsulta(consultaMembro, [assinatura, id]);
  const acao = useAcao();
  const [textoOk, setTexto] = useState<string | null>(null);
  const copia = useCopiar(1500);
  const m = membros(leitura.dados);
  const vivo = leitura.dados === undefined ? null : m.ao_vivo === null ? null : membros(m.ao_vivo);
  const nome = str(m.username);
  const revogado = str(m.revoked_at);
  const presente = vivo?.no_servidor === true;
  const conta = diasDesde(m.conta_criada_em);
  const entrou = diasDesde(vivo?.entrou_em);
  const cargos = Array.isArray(vivo?.cargos) ? vivo.cargos.map(membros) : [];
  const fatos: [string, string][] = [
    ['No servidor agora', vivo === null ? '—' : presente ? 'Está' : 'Não está'],
    [
      'Entrou no servidor',
      entrou === null ? '—' : `${data(str(vivo?.entrou_em))} · há ${idade(entrou)}`,
    ],
    [
      'Verificou',
      str(m.verified_at)
        ? `${data(str(m.verified_at))} · ${tempoRelativo(str(m.verified_at))}`
        : '—',
    ],
    [
      'Conta do Discord',
      conta === null ? '—' : `criada em ${data(str(m.conta_criada_em))} · ${idade(conta)}`,
    ],
    [
      'Último resgate',
      str(m.last_restored_at) ? tempoRelativo(str(m.last_restored_at)) : 'nunca precisou',
    ],
    ['Autorização', revogado ? `tirou ${tempoRelativo(revogado)}` : 'ativa'],
  ];
  return (
    <Dialogo titulo="Membro" aoFechar={aoFechar}>
      {leitura.dados === undefined ? (
        leitura.erro ? (
          <FalhaCarregar detalhe={leitura.erro} aoTentar={() => void leitura.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : (
        <>
          <div class="vf-linha-texto">
            <Avatar url={https(m.avatar_url)} nome={nome} />
            <strong>{nome ?? 'Usuário do Discord'}</strong>
            {str(vivo?.apelido) ? (
              <span>{`apelido no servidor: ${str(vivo?.apelido)}`}</span>
            ) : null}
            <button type="button" class="botao-texto" onClick={() => void copia.copiar(id)}>
              {copia.copiado ? 'ID copiado ✓' : id}
            </button>
          </div>
          <dl class="tk-fatos">
            {fatos.map(([k, v]) => (
              <div key={k}>
                <dt>{k}</dt>
                <dd>{v}</dd>
              </div>
            ))}
          </dl>
          {cargos.length > 0 ? (
            <ul class="vf-chips">
              {cargos.map((r) => (
                <li key={str(r.id)} class="vf-chip">{`@${str(r.nome) ?? ''}`}</li>
              ))}
            </ul>
          ) : null}
          {str(m.aviso) ? <p class="dica">{str(m.aviso)}</p> : null}
          <button
            type="button"
            class="botao botao-primario"
            disabled={presente || revogado !== null || acao.ocupado}
            title={revogado ? 'Tirou a autorização: só volta se verificar de novo' : undefined}
            onClick={() => {
              let entrouAgora = false;
              setTexto(null);
              void acao
                .rodar(async () => {
                  const r = membros(
                    await api(
                      'POST',
                      caminhoOauth(assinatura, `/membros/${encodeURIComponent(id)}/puxar`),
                    ),
                  );
                  entrouAgora = r.entrou === true;
                })
                .then((ok) => {
                  if (!ok) return;
                  acao.limpar();
                  setTexto(
                    entrouAgora
                      ? 'Pronto: a pessoa entrou no servidor, já com o cargo.'
                      : 'Ela já estava no servidor. O cargo foi conferido.',
                  );
                  void leitura.recarregar();
                  aoPuxar();
                });
            }}
          >
            {acao.ocupado ? 'Puxando…' : presente ? 'Já está no servidor' : 'Puxar pro servidor'}
          </button>
          <LinhaStatus erro={acao.erro} sucesso={textoOk} />
        </>
      )}
    </Dialogo>
  );
}
