import { Gamepad2 } from 'lucide-preact';
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import {
  api,
  CODIGO_CONFLITO,
  ErroApi,
  geracao,
  guardar,
  useConsulta,
  vigente,
  type PropsPagina,
} from '../../core';
import { CampoImagem } from '../../discord';
import {
  Cabecalho,
  Carregando,
  Dialogo,
  Interruptor,
  LinhaStatus,
  Pilula,
  useAcao,
} from '../../kit';
import { membros } from '../../kit/json';
import { caminhoKd, consultaJogosRobux } from '../consultas';
import {
  corDaCapa,
  corpoJogo,
  lerCatalogoJogos,
  MAX_NOME_JOGO,
  nomeExiste,
  novoPasse,
  problemaDoJogo,
  TEXTO_CATALOGO_MUDOU,
  type Jogo,
  type Passe,
} from './jogos';
import { TabelaPasses } from './TabelaPasses';
import '../robux.css';

const ehHttp = (u: string | undefined): u is string => !!u && /^https?:\/\//i.test(u);

function Capa({ jogo }: { jogo: Jogo }) {
  const [quebrou, setQuebrou] = useState(false);
  const url = jogo.imagemUrl;
  return (
    <span class={`robux-capa robux-capa-${corDaCapa(jogo.jogo)}`} aria-hidden="true">
      {ehHttp(url) && !quebrou ? (
        <img src={url} alt="" onError={() => setQuebrou(true)} />
      ) : (
        ([...jogo.jogo][0]?.toUpperCase() ?? '?')
      )}
    </span>
  );
}

/** "Game Pass": the games and their passes, as the customer picks them on Discord. */
export function GamePass({ assinatura, secao, nomeBot }: PropsPagina) {
  const a = assinatura.assinatura.id;
  const lido = useConsulta(consultaJogosRobux, [a]);
  // The key is shared with the coupons' game names: writes wait for this page's own read.
  const [pronto, setPronto] = useState(false);
  const [erroLeitura, setErroLeitura] = useState<string | null>(null);
  const [edicoes, setEdicoes] = useState<Record<string, Jogo>>({});
  const [aberto, setAberto] = useState<string | null>(null);
  const [excluindo, setExcluindo] = useState<string | null>(null);
  const [novo, setNovo] = useState(false);
  const acao = useAcao();
  const fila = useRef<Promise<unknown>>(Promise.resolve());
  const versao = useRef<unknown>(undefined);
  const montado = useRef(true);
  const chave = consultaJogosRobux.chave(a);

  const reler = async () => {
    const g = geracao();
    try {
      const v = await consultaJogosRobux.carregar(a);
      if (!vigente(g) || !montado.current) return;
      versao.current = membros(v).version;
      guardar(chave, v);
      setErroLeitura(null);
      setPronto(true);
    } catch (e) {
      if (montado.current) setErroLeitura(e instanceof Error ? e.message : String(e));
    }
  };

  useEffect(() => {
    montado.current = true;
    void reler();
    return () => {
      montado.current = false;
    };
  }, [a]);

  const catalogo = pronto ? lerCatalogoJogos(lido.dados) : null;

  /**
   * Catalogue writes run one at a time, each with the version the previous one
   * left, and the catalogue is read again after every attempt.
   */
  const escrever = (fn: (version: unknown) => Promise<unknown>, sucesso: string) => {
    const vez = fila.current.then(() =>
      acao.rodar(async () => {
        try {
          const r = membros(await fn(versao.current));
          if (r.version !== undefined) versao.current = r.version;
        } catch (e) {
          if (e instanceof ErroApi && (e.status === 409 || e.codigo === CODIGO_CONFLITO)) {
            throw new Error(TEXTO_CATALOGO_MUDOU, { cause: e });
          }
          throw e;
        } finally {
          await reler();
        }
      }, sucesso),
    );
    fila.current = vez.catch(() => undefined);
    return vez;
  };

  const caminhoJogo = (id: string) => caminhoKd(a, `/loja/jogos/${encodeURIComponent(id)}`);
  const putJogo = (j: Jogo) => (version: unknown) =>
    api('PUT', caminhoJogo(j.id), corpoJogo(j, version));

  const salvarJogo = (j: Jogo) => {
    const problema = problemaDoJogo(j);
    if (problema) {
      acao.falhar(problema);
      return;
    }
    void escrever(putJogo(j), `${j.jogo.trim()} salvo.`).then((ok) => {
      if (ok) setEdicoes(({ [j.id]: _fora, ...resto }) => resto);
    });
  };

  const ligarJogo = (lidoJogo: Jogo, ativo: boolean) =>
    void escrever(
      putJogo({ ...lidoJogo, ativo }),
      ativo ? `${lidoJogo.jogo} voltou pra vitrine.` : `${lidoJogo.jogo} saiu da vitrine.`,
    );

  const ligarPasse = (j: Jogo, i: number, ligado: boolean) => {
    const passes = j.passes.map((p, k) => (k === i ? { ...p, ativo: ligado } : p));
    const nome = j.passes[i]?.nome.trim() || 'Passe';
    const mudado = { ...j, passes };
    setEdicoes((e) => (e[j.id] ? { ...e, [j.id]: mudado } : e));
    const problema = problemaDoJogo(mudado);
    if (problema) {
      acao.falhar(problema);
      return;
    }
    void escrever(putJogo(mudado), ligado ? `${nome} ligado.` : `${nome} desligado.`);
  };

  const excluir = (j: Jogo) =>
    void escrever(
      (version) =>
        api(
          'DELETE',
          `${caminhoJogo(j.id)}?version=${encodeURIComponent(typeof version === 'number' ? String(version) : '')}`,
        ),
      `${j.jogo} saiu do catálogo.`,
    ).then((ok) => {
      if (ok) {
        setExcluindo(null);
        setEdicoes(({ [j.id]: _fora, ...resto }) => resto);
      }
    });

  const criar = (nome: string, imagemUrl: string) => {
    setNovo(false);
    void escrever((version) => {
      const corpo: Record<string, unknown> = { version, nome: nome.trim(), passes: [] };
      if (imagemUrl.trim() !== '') corpo.imagemUrl = imagemUrl.trim();
      return api('POST', caminhoKd(a, '/loja/jogos'), corpo);
    }, `${nome.trim()} entrou no catálogo.`);
  };

  let corpo;
  if (!catalogo) {
    corpo = erroLeitura ? <LinhaStatus erro={erroLeitura} /> : <Carregando />;
  } else if (catalogo.jogos.length === 0) {
    corpo = <p class="robux-paragrafo">Nenhum jogo ainda.</p>;
  } else {
    corpo = (
      <div class="secao-quadro">
        {catalogo.jogos.map((jl) => {
          const j = edicoes[jl.id] ?? jl;
          const editado = edicoes[jl.id] !== undefined;
          const ativos = jl.passes.filter((p) => p.ativo).length;
          const aberta = aberto === jl.id;
          const mudar = (parte: Partial<Jogo>) =>
            setEdicoes((e) => ({ ...e, [jl.id]: { ...(e[jl.id] ?? jl), ...parte } }));
          return (
            <div class="robux-jogo" key={jl.id} data-guia={`jogo-${jl.id}`}>
              <div class="robux-linha">
                <button
                  type="button"
                  class="robux-linha"
                  aria-expanded={aberta}
                  onClick={() => setAberto(aberta ? null : jl.id)}
                >
                  <Capa jogo={jl} />
                  <span class="robux-linha-texto">
                    <span>
                      <strong>{jl.jogo}</strong>{' '}
                      {jl.ativo ? null : <Pilula tom="atencao">fora da vitrine</Pilula>}
                    </span>
                    <span class="robux-linha-detalhe">
                      {ativos} passes ativos · {jl.vendas30d} vendas em 30 dias
                    </span>
                  </span>
                </button>
                <Interruptor
                  ligado={jl.ativo}
                  rotulo={`${jl.jogo} à venda`}
                  aoMudar={(v) => ligarJogo(jl, v)}
                />
              </div>
              {aberta ? (
                <div class="robux-jogo-corpo">
                  <CampoJogoNome valor={j.jogo} aoMudar={(v) => mudar({ jogo: v })} />
                  {jl.imagemUrl !== undefined ? (
                    <div class="robux-campo-dialogo">
                      <span>Foto do jogo</span>
                      <CampoImagem
                        rotulo="Foto do jogo"
                        valor={j.imagemUrl ?? ''}
                        aoMudar={(url) => mudar({ imagemUrl: url })}
                      />
                      <p class="campo-dica">
                        Aparece aqui na lista. Do PC ou por link (ícone ao lado).
                      </p>
                    </div>
                  ) : null}
                  <TabelaPasses
                    passes={j.passes}
                    aoMudar={(passes: Passe[]) => mudar({ passes })}
                    aoLigar={(i, v) => ligarPasse(j, i, v)}
                  />
                  <p class="campo-dica">
                    Preço vazio = usa o preço por 1.000 Robux da loja. Segure ⠿ e arraste pra mudar
                    a ordem no menu do Discord.
                  </p>
                  <div class="robux-acoes">
                    <button
                      type="button"
                      class="botao"
                      onClick={() => mudar({ passes: [...j.passes, novoPasse()] })}
                    >
                      + Passe
                    </button>
                    <button
                      type="button"
                      class="botao"
                      disabled={!editado}
                      onClick={() => setEdicoes(({ [jl.id]: _fora, ...resto }) => resto)}
                    >
                      Desfazer
                    </button>
                    <button
                      type="button"
                      class="botao botao-primario"
                      disabled={!editado || acao.ocupado}
                      onClick={() => salvarJogo(j)}
                    >
                      Salvar jogo
                    </button>
                    {excluindo === jl.id ? null : (
                      <button
                        type="button"
                        class="botao botao-perigo"
                        onClick={() => setExcluindo(jl.id)}
                      >
                        Excluir jogo
                      </button>
                    )}
                  </div>
                  {excluindo === jl.id ? (
                    <div class="robux-acoes" role="group" aria-label="Excluir jogo">
                      <span>
                        Tirar {jl.jogo} e os passes dele do catálogo? Os pedidos antigos continuam
                        no histórico.
                      </span>
                      <button type="button" class="botao botao-perigo" onClick={() => excluir(jl)}>
                        Excluir de vez
                      </button>
                      <button type="button" class="botao" onClick={() => setExcluindo(null)}>
                        Cancelar
                      </button>
                    </div>
                  ) : null}
                </div>
              ) : null}
            </div>
          );
        })}
      </div>
    );
  }

  return (
    <div class="tela-robux" data-guia="tela-gamepass">
      <Cabecalho
        trilha={`${secao.nome} · ${nomeBot}`}
        titulo="Game Pass"
        icone={Gamepad2}
        descricao="Os jogos e os passes que o cliente escolhe no Discord. Clique num jogo pra editar os passes."
      >
        <button
          type="button"
          class="botao botao-primario"
          disabled={!catalogo}
          onClick={() => setNovo(true)}
        >
          + Adicionar jogo
        </button>
      </Cabecalho>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {corpo}
      {novo && catalogo ? (
        <DialogoNovoJogo jogos={catalogo.jogos} aoCriar={criar} aoFechar={() => setNovo(false)} />
      ) : null}
    </div>
  );
}

function CampoJogoNome({ valor, aoMudar }: { valor: string; aoMudar: (v: string) => void }) {
  const id = useId();
  return (
    <div class="robux-campo-dialogo">
      <label for={id}>Nome do jogo</label>
      <input
        id={id}
        class="campo"
        maxLength={MAX_NOME_JOGO}
        value={valor}
        onInput={(e) => aoMudar(e.currentTarget.value)}
      />
    </div>
  );
}

function DialogoNovoJogo(props: {
  jogos: readonly Jogo[];
  aoCriar: (nome: string, imagemUrl: string) => void;
  aoFechar: () => void;
}) {
  const [nome, setNome] = useState('');
  const [imagem, setImagem] = useState('');
  const id = useId();
  const existe = nome.trim() !== '' && nomeExiste(props.jogos, nome);
  return (
    <Dialogo
      titulo="Adicionar jogo"
      aoFechar={props.aoFechar}
      rodape={
        <>
          <button type="button" class="botao" onClick={props.aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={nome.trim() === '' || existe}
            onClick={() => props.aoCriar(nome, imagem)}
          >
            Criar jogo
          </button>
        </>
      }
    >
      <div class="robux-campo-dialogo">
        <label for={id}>Nome do jogo</label>
        <input
          id={id}
          class="campo"
          maxLength={MAX_NOME_JOGO}
          value={nome}
          data-autofoco
          onInput={(e) => setNome(e.currentTarget.value)}
        />
        {existe ? (
          <p class="campo-dica" role="alert">
            Já tem um jogo com esse nome.
          </p>
        ) : null}
      </div>
      <div class="robux-campo-dialogo">
        <span>Foto do jogo (opcional)</span>
        <CampoImagem rotulo="Foto do jogo (opcional)" valor={imagem} aoMudar={setImagem} />
      </div>
    </Dialogo>
  );
}
