import { AlertTriangle, Zap } from 'lucide-preact';
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import { api, ehDono, invalidarConsulta, useConsulta, type PropsPagina } from '../../core';
import {
  CampoLinha,
  Cabecalho,
  Icone,
  Interruptor,
  LinhaStatus,
  Pilula,
  Secao,
  useAcao,
  useTemporizador,
  type Acao,
} from '../../kit';
import { numero, tempoRelativo } from '../../kit/formato';
import { membros, texto } from '../../kit/json';
import { movimentoReduzido } from '../../kit/movimento';
import {
  caminhoKd,
  consultaEstoqueRobux,
  consultaGrupoRobux,
  consultaPrecosRobux,
  consultaSaudeRobux,
} from '../consultas';
import { DialogoConectar, DialogoDesconectar } from './DialogosConta';
import {
  estadoGrupo,
  idGrupoValido,
  lerEstoque,
  lerGrupo,
  lerTrava,
  limparGrupos,
  marcaSaldo,
  papelNoGrupo,
  type GrupoConta,
} from './grupos';
import { ResultadoDescartado, useComandosBypass } from './useComandos';
import '../robux.css';

const SEMPRE = { fresco: 0 };
const BOTAO_GRUPO = '"Comprar pelo grupo"';
const ENTREGUEI = '"Entreguei"';

const ehHttp = (u: string | null | undefined): u is string => !!u && /^https?:\/\//i.test(u);

/** Runs an action whose result may be dropped because the page was left. */
function rodarDescartavel(acao: Acao, fn: () => Promise<unknown>, sucesso: string) {
  return acao.rodar(fn, sucesso).then((ok) => {
    if (!ok && acao.erro === '') acao.limpar();
    return ok;
  });
}

function Figura({ url, nome }: { url: string | null | undefined; nome: string }) {
  const [quebrou, setQuebrou] = useState(false);
  return (
    <span class="robux-logo" aria-hidden="true">
      {ehHttp(url) && !quebrou ? (
        <img src={url} alt="" onError={() => setQuebrou(true)} />
      ) : (
        ([...nome][0]?.toUpperCase() ?? '?')
      )}
    </span>
  );
}

/** "Kora Bypass": the stock account, its balance and health, the payout group and automatic delivery. */
export function Bypass({ assinatura, secao, nomeBot }: PropsPagina) {
  const a = assinatura.assinatura.id;
  const dono = ehDono(assinatura);
  const estoque = useConsulta(consultaEstoqueRobux, [a]);
  const saude = useConsulta(consultaSaudeRobux, [a]);
  const settings = useConsulta(consultaPrecosRobux, [a], SEMPRE);
  const grupoLido = useConsulta(consultaGrupoRobux, [a], SEMPRE);
  const comando = useComandosBypass(a);
  const acaoConta = useAcao();
  const acaoGrupo = useAcao();
  const acaoEntrega = useAcao();
  const [grupos, setGrupos] = useState<GrupoConta[] | null>(null);
  const [perguntando, setPerguntando] = useState(false);
  const [icones, setIcones] = useState<Record<string, string>>({});
  const pedidos = useRef(new Set<string>());
  const [porId, setPorId] = useState(false);
  const [idDigitado, setIdDigitado] = useState('');
  const [dialogo, setDialogo] = useState<'conectar' | 'desconectar' | null>(null);
  const [treme, setTreme] = useState(false);
  const [trava, setTrava] = useState<string | null>(null);
  const temporizador = useTemporizador();
  const perguntouAoAbrir = useRef(false);
  const idCaixa = useId();
  const idTrava = useId();

  const conta = lerEstoque(estoque.dados);
  const temConta = conta.contaNick !== '';
  const s = membros(saude.dados);
  const cookieValido = s.cookieValido === true;
  const checado = texto(s.cookieCheckadoHa);
  const saldo = typeof s.saldoEstoque === 'number' ? s.saldoEstoque : 0;
  const grupo = lerGrupo(grupoLido.dados);
  const config = membros(settings.dados);

  const carregarIcones = async (lista: readonly GrupoConta[]) => {
    const novos = lista.map((g) => g.id).filter((id) => !pedidos.current.has(id));
    if (novos.length === 0) return;
    for (const id of novos) pedidos.current.add(id);
    try {
      const r = await api<unknown>(
        'GET',
        caminhoKd(a, `/grupo/icones?ids=${novos.map(encodeURIComponent).join(',')}`),
      );
      const vindos = membros(membros(r).icones);
      const validos: Record<string, string> = {};
      for (const [id, url] of Object.entries(vindos))
        if (typeof url === 'string') validos[id] = url;
      setIcones((atual) => ({ ...atual, ...validos }));
    } catch {
      // A missing picture leaves the letter in its place.
    }
  };

  const buscarGrupos = async () => {
    setPerguntando(true);
    try {
      const r = await comando('grupo_listar');
      const lista = limparGrupos(r.resultado);
      setGrupos(lista);
      void carregarIcones(lista);
    } finally {
      setPerguntando(false);
    }
  };

  // Asked once, silently, when the page opens with a connected account whose login is valid.
  useEffect(() => {
    if (perguntouAoAbrir.current || !temConta || !cookieValido) return;
    perguntouAoAbrir.current = true;
    buscarGrupos().catch(() => undefined);
  }, [temConta, cookieValido]);

  const relerConta = async () => {
    await Promise.allSettled([estoque.recarregar(), saude.recarregar()]);
  };

  const escolherGrupo = (id: string) =>
    void rodarDescartavel(
      acaoGrupo,
      async () => {
        try {
          const lido = await consultaGrupoRobux.carregar(a);
          const cfg = membros(membros(lido).config);
          await api(
            'PATCH',
            caminhoKd(a, '/grupo'),
            { ...cfg, grupoId: id },
            undefined,
            `grupo:${id}`,
          );
          setPorId(false);
          setIdDigitado('');
          await comando('grupo_testar_conexao').catch((e: unknown) => {
            if (e instanceof ResultadoDescartado) throw e;
          });
        } finally {
          invalidarConsulta(consultaPrecosRobux, a);
          await grupoLido.recarregar().catch(() => undefined);
        }
      },
      `Grupo escolhido. O botão ${BOTAO_GRUPO} do Painel entrega por ele.`,
    );

  const conectar = (cookie: string) => {
    setDialogo(null);
    void rodarDescartavel(
      acaoConta,
      async () => {
        try {
          await comando('trocar_cookie', { cookie }, `cookie:${cookie}`);
        } finally {
          await relerConta();
        }
      },
      'Conta conectada. O bot já confere o saldo.',
    );
  };

  const desconectar = () => {
    setDialogo(null);
    void rodarDescartavel(
      acaoConta,
      async () => {
        try {
          await comando('roblox_desconectar');
        } finally {
          await relerConta();
        }
      },
      'Conta desconectada e segredos apagados.',
    );
  };

  const gravarSettings = (mudanca: Record<string, unknown>, sucesso: string) =>
    acaoEntrega.rodar(async () => {
      try {
        await api('PATCH', caminhoKd(a, '/settings'), { ...config, ...mudanca });
      } finally {
        await settings.recarregar().catch(() => undefined);
      }
    }, sucesso);

  const salvarTrava = () => {
    const n = lerTrava(trava ?? '');
    if (n === null) return;
    void gravarSettings(
      { travaAutoRobux: n },
      n === 0 ? 'Sem trava.' : `Pedidos acima de ${numero(n)} Robux esperam você.`,
    ).then((ok) => {
      if (ok) setTrava(null);
    });
  };

  const tremer = () => {
    if (movimentoReduzido.value) return;
    setTreme(false);
    temporizador.agendar(() => setTreme(true), 0);
    temporizador.agendar(() => setTreme(false), 400);
  };

  // Status strip.
  let faixa = null;
  if (temConta && checado) {
    const [classe, titulo] = !cookieValido
      ? ['parado', 'Kora Bypass parado: a conta Roblox desconectou']
      : s.canaryEstavel === false
        ? ['instavel', 'Kora Bypass instável']
        : ['', 'Kora Bypass operando'];
    faixa = (
      <p class={`robux-faixa ${classe}`} data-guia="faixa-bypass">
        {titulo}
        <small>Conferido {tempoRelativo(checado)}</small>
      </p>
    );
  }

  const marca = marcaSaldo(saldo);
  const escolhido = grupo.grupoId;
  const doLista = escolhido ? grupos?.find((g) => g.id === escolhido) : undefined;
  const estadoEscolhido = escolhido ? estadoGrupo(escolhido, grupo) : null;

  let listaGrupos;
  if (grupos === null) {
    listaGrupos = (
      <p class="robux-paragrafo">
        {perguntando
          ? 'Perguntando ao bot quais grupos a conta pode pagar…'
          : temConta
            ? 'Os grupos da conta aparecem aqui assim que o bot responder.'
            : 'Conecte a conta de estoque acima: os grupos em que ela pode pagar aparecem aqui.'}
      </p>
    );
  } else if (grupos.length === 0) {
    listaGrupos = (
      <p class="robux-paragrafo">
        A conta de estoque não está em nenhum grupo com permissão de pagar. Entre no grupo com um
        cargo que pague, ou conecte por ID.
      </p>
    );
  } else {
    listaGrupos = grupos.map((g) => {
      const estado = estadoGrupo(g.id, grupo);
      const conteudo = (
        <>
          <Figura url={icones[g.id]} nome={g.nome} />
          <span class="robux-linha-texto">
            <span>{g.nome}</span>
            <span class="robux-linha-detalhe">
              ID {g.id} · {papelNoGrupo(g)}
            </span>
          </span>
          <Pilula tom={estado === 'conectado' ? 'ok' : 'neutro'}>
            {estado === 'conectado'
              ? 'conectado'
              : estado === 'escolhido'
                ? 'escolhido'
                : 'usar este'}
          </Pilula>
        </>
      );
      return dono ? (
        <button
          key={g.id}
          type="button"
          class="robux-linha"
          disabled={acaoGrupo.ocupado}
          onClick={() => escolherGrupo(g.id)}
        >
          {conteudo}
        </button>
      ) : (
        <div key={g.id} class="robux-linha">
          {conteudo}
        </div>
      );
    });
  }

  return (
    <div class="tela-robux" data-guia="tela-bypass">
      <Cabecalho
        trilha={`${secao.nome} · ${nomeBot}`}
        titulo="Kora Bypass"
        icone={Zap}
        descricao="O sistema da Kora que entrega sozinho: uma conta Roblox conectada, e o Robux chega no cliente sem você."
      />
      {faixa}
      <Secao rotulo="De onde sai o Robux">
        <div class="robux-linha" aria-current="true">
          <span class="robux-linha-texto">
            <strong>Da minha conta</strong>
            <span class="robux-linha-detalhe">O bot usa a sua conta Roblox de estoque.</span>
          </span>
          <Pilula tom="ok">escolhido</Pilula>
        </div>
        <button
          type="button"
          class={treme ? 'robux-linha robux-treme' : 'robux-linha'}
          aria-disabled="true"
          onClick={tremer}
        >
          <span class="robux-linha-texto">
            <span>
              <strong>Do mercado Kora</strong> <Pilula>em breve</Pilula>
            </span>
            <span class="robux-linha-detalhe">
              Um fornecedor do mercado entrega por você e você fica com a margem.
            </span>
          </span>
        </button>
      </Secao>

      <Secao rotulo="Conta de estoque" guia="conta-estoque">
        <div class="robux-linha">
          <Figura url={conta.contaAvatar} nome={conta.contaNick || '?'} />
          <span class="robux-linha-texto">
            <strong>{temConta ? conta.contaNick : 'Nenhuma conta conectada'}</strong>
            <span class="robux-linha-detalhe">
              {temConta
                ? cookieValido
                  ? 'conectada e válida'
                  : 'desconectada — conecte de novo'
                : 'Conecte a conta de estoque pra o bot entregar sozinho.'}
            </span>
          </span>
          <Pilula tom={temConta && cookieValido ? 'ok' : 'atencao'}>
            {temConta && cookieValido ? 'ok' : 'atenção'}
          </Pilula>
        </div>
        {temConta ? (
          <CampoLinha rotulo="Saldo">
            <span data-guia="saldo-estoque">
              {marca ? (
                <span
                  class="robux-saldo-marca"
                  role="img"
                  aria-label={marca === 'critico' ? 'Saldo quase acabando' : 'Saldo baixo'}
                  title={
                    marca === 'critico' ? 'Saldo quase acabando: recarregue a conta' : 'Saldo baixo'
                  }
                >
                  <Icone icone={AlertTriangle} tamanho={16} />
                </span>
              ) : null}
              {numero(saldo)} Robux
            </span>
          </CampoLinha>
        ) : null}
        {temConta && conta.diasDeVenda > 0 ? (
          <CampoLinha rotulo="Dá pra vender por">
            <span>~{numero(conta.diasDeVenda)} dias no ritmo atual</span>
          </CampoLinha>
        ) : null}
        {dono ? (
          <div class="robux-acoes robux-paragrafo">
            <button
              type="button"
              class={temConta ? 'botao' : 'botao botao-primario'}
              disabled={acaoConta.ocupado}
              onClick={() => setDialogo('conectar')}
            >
              {temConta ? 'Trocar conta' : 'Conectar conta Roblox'}
            </button>
            {temConta ? (
              <button
                type="button"
                class="botao"
                disabled={acaoConta.ocupado}
                onClick={() => setDialogo('desconectar')}
              >
                Desconectar
              </button>
            ) : null}
            {acaoConta.ocupado ? <span role="status">Falando com o bot…</span> : null}
          </div>
        ) : null}
        <LinhaStatus erro={acaoConta.erro || null} sucesso={acaoConta.sucesso} />
      </Secao>

      <Secao rotulo="Grupo do Roblox" guia="grupo-roblox">
        <div class="robux-linha">
          <Figura
            url={escolhido ? icones[escolhido] : null}
            nome={doLista?.nome ?? grupo.grupoNome ?? 'G'}
          />
          <span class="robux-linha-texto">
            <strong>
              {escolhido
                ? (doLista?.nome ?? grupo.grupoNome ?? `Grupo ${escolhido}`)
                : 'Nenhum grupo escolhido'}
            </strong>
            <span class="robux-linha-detalhe">
              {escolhido
                ? `ID ${escolhido} · é por aqui que o botão ${BOTAO_GRUPO} do Painel entrega`
                : `Escolha abaixo o grupo pelo qual o botão ${BOTAO_GRUPO} do Painel entrega.`}
            </span>
            {estadoEscolhido && estadoEscolhido !== 'conectado' && grupo.mensagem ? (
              <span class="robux-linha-detalhe">{grupo.mensagem}</span>
            ) : null}
          </span>
          {estadoEscolhido ? (
            <Pilula
              tom={estadoEscolhido === 'conectado' ? 'ok' : grupo.mensagem ? 'atencao' : 'neutro'}
            >
              {estadoEscolhido === 'conectado'
                ? 'conectado'
                : grupo.mensagem
                  ? 'atenção'
                  : 'escolhido'}
            </Pilula>
          ) : null}
        </div>
        {listaGrupos}
        {dono ? (
          <div class="robux-acoes robux-paragrafo">
            <button
              type="button"
              class="botao"
              disabled={!temConta || perguntando || acaoGrupo.ocupado}
              aria-busy={perguntando}
              onClick={() => {
                const primeira = grupos === null;
                void rodarDescartavel(
                  acaoGrupo,
                  buscarGrupos,
                  primeira ? 'Grupos carregados.' : 'Lista atualizada.',
                );
              }}
            >
              {perguntando
                ? 'Buscando…'
                : grupos === null
                  ? 'Buscar grupos da conta'
                  : 'Atualizar lista'}
            </button>
            <button type="button" class="botao botao-texto" onClick={() => setPorId((v) => !v)}>
              {porId ? 'Esconder' : 'Não achou? Conectar por ID'}
            </button>
          </div>
        ) : null}
        {dono && porId ? (
          <CampoLinha rotulo="ID numérico do grupo" para={idCaixa}>
            <input
              id={idCaixa}
              class="campo campo-numero-robux"
              inputMode="numeric"
              maxLength={20}
              value={idDigitado}
              onInput={(e) => setIdDigitado(e.currentTarget.value.replace(/\D/g, '').slice(0, 20))}
            />{' '}
            <button
              type="button"
              class="botao"
              disabled={!idGrupoValido(idDigitado) || acaoGrupo.ocupado}
              onClick={() => escolherGrupo(idDigitado)}
            >
              Usar este ID
            </button>
          </CampoLinha>
        ) : null}
        <LinhaStatus erro={acaoGrupo.erro || null} sucesso={acaoGrupo.sucesso} />
      </Secao>

      <Secao rotulo="Entrega automática" guia="entrega-automatica">
        <CampoLinha
          rotulo="Entregar sozinho"
          dica={
            !temConta
              ? `Sem conta conectada, a entrega fica manual: cada pedido espera seu ${ENTREGUEI}.`
              : config.entregaAutomatica === true
                ? 'Pagou, o bot cria o pedido e entrega sem você clicar.'
                : `Cada pedido espera seu ${ENTREGUEI}.`
          }
        >
          <Interruptor
            rotulo="Entregar sozinho"
            ligado={config.entregaAutomatica === true && temConta}
            desabilitado={!temConta || settings.dados === undefined || acaoEntrega.ocupado}
            aoMudar={(v) =>
              void gravarSettings(
                { entregaAutomatica: v },
                v ? 'Entrega automática ligada.' : 'Entrega automática desligada.',
              )
            }
          />
        </CampoLinha>
        <CampoLinha
          rotulo="Trava: acima de quantos Robux o pedido espera sua aprovação"
          para={idTrava}
          dica="0 = sem trava. Bom pra pedido grande não sair sem você olhar."
        >
          <input
            id={idTrava}
            class="campo campo-numero-robux"
            inputMode="numeric"
            disabled={settings.dados === undefined}
            value={
              trava ??
              (typeof config.travaAutoRobux === 'number' ? String(config.travaAutoRobux) : '')
            }
            onInput={(e) => setTrava(e.currentTarget.value)}
          />{' '}
          <button
            type="button"
            class="botao"
            disabled={settings.dados === undefined || acaoEntrega.ocupado}
            onClick={salvarTrava}
          >
            Salvar
          </button>
        </CampoLinha>
        <LinhaStatus erro={acaoEntrega.erro} sucesso={acaoEntrega.sucesso} />
      </Secao>
      {dialogo === 'conectar' ? (
        <DialogoConectar aoConectar={conectar} aoFechar={() => setDialogo(null)} />
      ) : null}
      {dialogo === 'desconectar' ? (
        <DialogoDesconectar aoDesconectar={desconectar} aoFechar={() => setDialogo(null)} />
      ) : null}
    </div>
  );
}
