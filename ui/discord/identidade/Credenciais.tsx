import { useEffect, useState } from 'preact/hooks';
import {
  api,
  ehDono,
  Encaixe,
  ErroApi,
  geracao,
  tiposDoBot,
  vigente,
  type PropsPagina,
} from '../../core';
import {
  Cabecalho,
  CampoLinha,
  Confirmar,
  LinhaStatus,
  mensagemDeErro,
  Pilula,
  Secao,
  useAcao,
} from '../../kit';
import { membros } from '../../kit/json';
import { caminhoBot } from './consultas';
import { abrirFora } from './externo';
import { pilulaStatus, tokenValido } from './regras';
import './identidade.css';

const MASCARA = '•'.repeat(32);

export function Credenciais(props: PropsPagina) {
  const { assinatura: registro, pagina } = props;
  return (
    <div class="pagina identidade-pagina">
      <Cabecalho
        titulo={pagina.nome}
        descricao="O nome do bot e as chaves que ligam ele ao Discord."
      />
      <SecaoNome {...props} />
      {tiposDoBot(registro).oauth ? <Encaixe nome="oauth2-secret" pagina={props} /> : null}
      <SecaoServidor {...props} />
    </div>
  );
}

function SecaoNome({ assinatura: registro, recarregar }: PropsPagina) {
  const id = registro.assinatura.id;
  const guardado = typeof registro.bot?.nome_bot === 'string' ? registro.bot.nome_bot : '';
  const [nome, setNome] = useState(guardado);
  const acao = useAcao();
  const aparado = nome.trim();
  const guild = registro.guild ?? {};
  const appId =
    typeof guild.discord_application_id === 'string' ? guild.discord_application_id : '';

  const salvar = () =>
    void acao.rodar(async () => {
      await api('PATCH', caminhoBot(id, 'personalizar'), { nome_bot: aparado });
      await recarregar();
    }, 'Nome salvo.');

  return (
    <Secao rotulo="Bot" guia="secao-credenciais">
      <CampoLinha rotulo="Nome do bot" para="id-nome">
        <input
          id="id-nome"
          class="campo"
          maxLength={100}
          value={nome}
          onInput={(e) => setNome(e.currentTarget.value)}
        />
        <button
          type="button"
          class="botao botao-primario"
          disabled={acao.ocupado || aparado === guardado.trim() || aparado.length < 2}
          onClick={salvar}
        >
          Salvar
        </button>
      </CampoLinha>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {ehDono(registro) ? <CampoToken registro={registro} recarregar={recarregar} /> : null}
      {appId !== '' ? (
        <CampoLinha rotulo="ID da aplicação">
          <code class="selecionavel identidade-id">{appId}</code>
        </CampoLinha>
      ) : null}
    </Secao>
  );
}

/**
 * The bot token (owner only). The typed token lives only in this component's
 * state: cleared on success, "Cancelar" and unmount; never cached, logged or put
 * into an error text.
 */
function CampoToken({
  registro,
  recarregar,
}: {
  registro: PropsPagina['assinatura'];
  recarregar: () => Promise<void>;
}) {
  const id = registro.assinatura.id;
  const guild = registro.guild ?? {};
  const configurado = guild.token_configurado === true;
  const recusado = guild.token_status === 'invalido';
  const [token, setToken] = useState('');
  const [trocando, setTrocando] = useState(false);
  const acao = useAcao();
  useEffect(() => () => setToken(''), []);
  const pedindo = !configurado || trocando;
  const valido = tokenValido(token);

  const salvar = () => {
    const g = geracao();
    const valor = token.trim();
    void acao
      .rodar(async () => {
        try {
          await api('PATCH', caminhoBot(id, 'token'), { bot_token: valor });
        } catch (e) {
          // Never let a message that repeats what was sent reach the screen; the
          // original is dropped on purpose so the token is not kept as its cause.
          const texto = mensagemDeErro(e);
          // eslint-disable-next-line preserve-caught-error
          throw new Error(
            texto.includes(valor) ? 'Não deu pra salvar o token. Confira e tente de novo.' : texto,
          );
        }
        await recarregar();
      }, 'Token salvo. O bot liga com ele em instantes.')
      .then((ok) => {
        if (ok && vigente(g)) {
          setToken('');
          setTrocando(false);
        }
      });
  };

  return (
    <>
      <CampoLinha
        rotulo="Token do bot"
        para="id-token"
        falta={configurado ? null : 'Falta colar o token: sem ele o bot não liga'}
        dica={
          configurado
            ? undefined
            : 'Pegue no Portal de Desenvolvedores do Discord › seu app › Bot › Reset Token.'
        }
      >
        {pedindo ? (
          <>
            <input
              id="id-token"
              class="campo"
              type="password"
              autoComplete="off"
              spellcheck={false}
              placeholder="Cole o token aqui"
              value={token}
              onInput={(e) => setToken(e.currentTarget.value)}
            />
            <button
              type="button"
              class="botao botao-primario"
              disabled={!valido || acao.ocupado}
              onClick={salvar}
            >
              Salvar token
            </button>
            {trocando ? (
              <button
                type="button"
                class="botao"
                onClick={() => {
                  setToken('');
                  setTrocando(false);
                  acao.limpar();
                }}
              >
                Cancelar
              </button>
            ) : null}
          </>
        ) : (
          <>
            <span class="identidade-mascara" aria-label="Token guardado">
              {MASCARA}
            </span>
            <button type="button" class="botao" onClick={() => setTrocando(true)}>
              Trocar
            </button>
          </>
        )}
      </CampoLinha>
      {pedindo && token.trim() !== '' && !valido ? (
        <p class="dica identidade-aviso" role="alert">
          Isso não parece um token de bot do Discord.
        </p>
      ) : null}
      {configurado && !trocando ? (
        <p class={recusado ? 'dica identidade-aviso' : 'dica'}>
          {recusado
            ? 'O Discord recusou esse token — clique em Trocar e cole um novo.'
            : 'Token configurado — ele nunca é mostrado de volta.'}
        </p>
      ) : null}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </>
  );
}

interface ServidorEscolha {
  id: string;
  name: string | null;
}

function lerEscolhas(v: unknown): ServidorEscolha[] {
  return (Array.isArray(v) ? v : [])
    .map((g) => membros(g))
    .filter((g) => typeof g.id === 'string')
    .map((g) => ({ id: g.id as string, name: typeof g.name === 'string' ? g.name : null }));
}

function SecaoServidor({ assinatura: registro, recarregar }: PropsPagina) {
  const id = registro.assinatura.id;
  const dono = ehDono(registro);
  const guild = registro.guild ?? {};
  const temToken = guild.token_configurado === true;
  const guildId =
    typeof guild.guild_id === 'string' && guild.guild_id !== '' ? guild.guild_id : null;
  const nome =
    typeof guild.guild_name === 'string' && guild.guild_name.trim() !== ''
      ? guild.guild_name
      : 'Servidor sem nome';
  const pilula = pilulaStatus(guild.bot_status);
  const acao = useAcao();
  const [escolhas, setEscolhas] = useState<ServidorEscolha[] | null>(null);
  const [saindo, setSaindo] = useState(false);

  const conferir = async (guildEscolhida?: string) => {
    const g = geracao();
    const escolha: { lista: ServidorEscolha[] | null } = { lista: null };
    await acao.rodar(async () => {
      try {
        await api(
          'POST',
          caminhoBot(id, 'servidor/sincronizar'),
          guildEscolhida ? { guild_id: guildEscolhida } : undefined,
        );
      } catch (e) {
        if (e instanceof ErroApi && e.codigo === 'ESCOLHA_GUILD_OBRIGATORIA') {
          escolha.lista = lerEscolhas(e.detalhes.guilds);
        }
        throw e;
      }
      if (vigente(g)) setEscolhas(null);
      await recarregar();
    }, 'Servidor conferido com o Discord.');
    // A choice to make is no failure: the list below says what to do.
    if (escolha.lista !== null && vigente(g)) {
      setEscolhas(escolha.lista);
      acao.limpar();
    }
  };

  const convidar = () =>
    void acao.rodar(async () => {
      const r = membros(await api<unknown>('GET', caminhoBot(id, 'convite')));
      abrirFora(r.invite_url);
    }, 'Convite aberto no navegador. Escolha o servidor lá e volte aqui pra conferir.');

  return (
    <Secao rotulo="Servidor" guia="secao-servidor">
      {guildId !== null ? (
        <>
          <div class="identidade-servidor">
            <span class="identidade-icone" aria-hidden="true">
              {nome.slice(0, 1).toUpperCase()}
            </span>
            <div class="identidade-servidor-texto">
              <strong>{nome}</strong>
              <code class="selecionavel">{guildId}</code>
            </div>
            <Pilula tom={pilula.tom}>{pilula.texto}</Pilula>
            {dono ? (
              <button type="button" class="botao" onClick={() => setSaindo(true)}>
                Desvincular
              </button>
            ) : null}
          </div>
          <p class="dica">A escolha é exclusiva e só muda depois de desvincular.</p>
          {dono ? (
            <div class="identidade-acoes">
              <button
                type="button"
                class="botao"
                disabled={acao.ocupado}
                aria-busy={acao.ocupado}
                onClick={() => void conferir()}
              >
                {acao.ocupado ? 'Conferindo…' : 'Sincronizar com o Discord'}
              </button>
            </div>
          ) : null}
        </>
      ) : (
        <>
          <p>Nenhum servidor vinculado</p>
          {dono ? (
            <>
              <div class="identidade-acoes">
                <button
                  type="button"
                  class="botao botao-primario"
                  disabled={!temToken || acao.ocupado}
                  onClick={convidar}
                >
                  Adicionar bot ao servidor
                </button>
                <button
                  type="button"
                  class="botao"
                  disabled={!temToken || acao.ocupado}
                  onClick={() => void conferir()}
                >
                  Já adicionei — verificar agora
                </button>
              </div>
              {!temToken ? <p class="dica">Cole o token do bot aqui em cima primeiro.</p> : null}
            </>
          ) : null}
        </>
      )}
      {escolhas !== null && escolhas.length > 0 ? (
        <div class="identidade-escolha" role="group" aria-labelledby="id-escolha">
          <p id="id-escolha">
            <strong>O bot está em mais de um servidor — qual é o da loja?</strong>
          </p>
          <ul>
            {escolhas.map((s) => (
              <li key={s.id}>
                <span>{s.name ?? 'Servidor sem nome'}</span>
                <code class="selecionavel">{s.id}</code>
                <button
                  type="button"
                  class="botao-texto"
                  disabled={acao.ocupado}
                  aria-label={`Usar este: ${s.name ?? 'Servidor sem nome'} (${s.id})`}
                  onClick={() => void conferir(s.id)}
                >
                  usar este →
                </button>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {saindo ? (
        <Confirmar
          titulo="Desvincular o servidor?"
          rotuloConfirmar="Tirar o bot de lá"
          perigo
          aoConfirmar={async () => {
            await api('POST', caminhoBot(id, 'servidor/sair'));
            setEscolhas(null);
            void acao.rodar(recarregar, 'O bot saiu do servidor.');
          }}
          aoFechar={() => setSaindo(false)}
        >
          <p>O bot sai de {nome}. Depois você escolhe outro servidor.</p>
        </Confirmar>
      ) : null}
    </Secao>
  );
}
