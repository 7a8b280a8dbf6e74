/**
 * "Dudi conectados": the bots the AI may read, connecting and disconnecting
 * them (asked first in a banner), and a bot's own page with its tool grid, the
 * owner's co-admin switch and where it talks on Discord.
 */
import { useId, useState } from 'preact/hooks';
import { AvatarBot } from '../../account';
import { ehDono, nomeDoBot, type Navegar, type RegistroAssinatura } from '../../core';
import { Abas, Faixa, Interruptor, LinhaStatus, PainelAba, Pilula, useAcao } from '../../kit';
import { conectado, tipoProduto } from '../chat/escopo';
import { relerBots } from '../chat/loja';
import { lerRegras } from '../loja/regras';
import { personalizar } from './consultas';
import { Grade } from './Grade';
import { resumoDiscord } from './regras';

export const TEXTO_CONECTADOS =
  'Conectado, a Kora IA conversa com você sobre este bot. Pra responder no Discord, ligue em Automações › IA na loja.';

function noDiscord(a: RegistroAssinatura): boolean {
  return lerRegras(a.bot?.ia_atuacoes).some((r) => r.ativo);
}

function mensagens(a: RegistroAssinatura): string {
  const m = a.ia_mensagens;
  const limite = m?.limite;
  const restantes = m?.restantes;
  if (typeof limite !== 'number' || limite <= 0 || typeof restantes !== 'number') return '';
  return ` · ${restantes} de ${limite} mensagens`;
}

interface PropsConfirmar {
  bot: RegistroAssinatura;
  navegar: Navegar;
  aoFeito: (texto: string) => void;
  aoCancelar: () => void;
}

/** The banner that asks before connecting or disconnecting. */
function ConfirmarConexao({ bot, navegar, aoFeito, aoCancelar }: PropsConfirmar) {
  const acao = useAcao();
  const ligado = conectado(bot);
  const id = bot.assinatura.id;
  const mudar = async () => {
    const ok = await acao.rodar(async () => {
      await personalizar(id, { ia_enabled: !ligado });
      await relerBots();
    });
    if (ok) aoFeito(ligado ? 'Desconectado.' : 'Conectado na Kora IA.');
  };
  const ocupado = acao.ocupado;
  return (
    <div class="ia-confirmar" data-guia="ia.confirmar-conexao">
      <Faixa
        titulo={ligado ? 'Desconectar da Kora IA' : 'Conectar na Kora IA'}
        tom={ligado ? 'atencao' : 'info'}
        acoes={
          <>
            <button
              type="button"
              class={ligado ? 'botao botao-perigo' : 'botao botao-primario'}
              disabled={ocupado}
              aria-busy={ocupado}
              onClick={() => void mudar()}
            >
              {ocupado ? 'Um instante…' : ligado ? 'Desconectar' : 'Conectar'}
            </button>
            {ligado ? null : (
              <button
                type="button"
                class="botao"
                disabled={ocupado}
                onClick={() => navegar({ tela: 'bot', id, abrir: 'automacoes' })}
              >
                Conectar no Discord →
              </button>
            )}
            <button type="button" class="botao" disabled={ocupado} onClick={aoCancelar}>
              Cancelar
            </button>
          </>
        }
      >
        {ligado
          ? noDiscord(bot)
            ? 'A IA para de ler este bot aqui e sai do Discord dele também.'
            : 'A IA para de ler este bot aqui no app.'
          : 'Ela passa a ler as informações deste bot pra conversar com você aqui. Não liga a IA no Discord.'}
      </Faixa>
      <LinhaStatus erro={acao.erro} />
    </div>
  );
}

interface PropsLista {
  bots: readonly RegistroAssinatura[] | undefined;
  navegar: Navegar;
  aoAbrir: (id: string) => void;
}

export function ListaConectados({ bots, navegar, aoAbrir }: PropsLista) {
  const [perguntando, setPerguntando] = useState<string | null>(null);
  const [sucesso, setSucesso] = useState<string | null>(null);
  return (
    <div class="ia-conectados">
      <p class="ia-nota">{TEXTO_CONECTADOS}</p>
      {bots === undefined ? <p class="ia-vazio">Carregando seus bots…</p> : null}
      {bots?.length === 0 ? <p class="ia-vazio">Nenhum bot seu usa IA ainda.</p> : null}
      <ul class="ia-lista">
        {(bots ?? []).map((b) => {
          const id = b.assinatura.id;
          const ligado = conectado(b);
          return (
            <li key={id} class="ia-bloco-bot">
              <div class="ia-linha" data-guia={`ia.bot-${id}`}>
                {ligado ? (
                  <button type="button" class="ia-linha-abrir" onClick={() => aoAbrir(id)}>
                    <AvatarBot assinatura={b} />
                    <span class="ia-linha-texto">
                      <span class="ia-linha-nome">{nomeDoBot(b)}</span>
                      <span class="ia-linha-detalhe">
                        {`${tipoProduto(b)} · No Discord: ${noDiscord(b) ? 'ligada' : 'desligada'}${mensagens(b)}`}
                      </span>
                    </span>
                  </button>
                ) : (
                  <span class="ia-linha-abrir">
                    <AvatarBot assinatura={b} />
                    <span class="ia-linha-texto">
                      <span class="ia-linha-nome">{nomeDoBot(b)}</span>
                      <span class="ia-linha-detalhe">{`${tipoProduto(b)} · não conectado`}</span>
                    </span>
                  </span>
                )}
                {ligado ? (
                  <Pilula tom="ok">conectado</Pilula>
                ) : (
                  <button
                    type="button"
                    class="botao"
                    onClick={() => {
                      setSucesso(null);
                      setPerguntando(id);
                    }}
                  >
                    Conectar
                  </button>
                )}
              </div>
              {perguntando === id ? (
                <ConfirmarConexao
                  bot={b}
                  navegar={navegar}
                  aoCancelar={() => setPerguntando(null)}
                  aoFeito={(t) => {
                    setPerguntando(null);
                    setSucesso(t);
                  }}
                />
              ) : null}
            </li>
          );
        })}
      </ul>
      <LinhaStatus sucesso={sucesso} />
    </div>
  );
}

type AbaBot = 'sabe' | 'plano';
const ABAS_BOT: { id: AbaBot; rotulo: string }[] = [
  { id: 'sabe', rotulo: 'O que ela sabe' },
  { id: 'plano', rotulo: 'Plano e uso' },
];

interface PropsBot {
  bot: RegistroAssinatura;
  navegar: Navegar;
  aoVoltar: () => void;
  aoConversar: () => void;
}

export function PaginaBot({ bot, navegar, aoVoltar, aoConversar }: PropsBot) {
  const id = bot.assinatura.id;
  const ligado = conectado(bot);
  const [aba, setAba] = useState<AbaBot>('sabe');
  const [direcao, setDirecao] = useState<'esquerda' | 'direita'>('direita');
  const [perguntando, setPerguntando] = useState(false);
  const [sucesso, setSucesso] = useState<string | null>(null);
  const coadmin = useAcao();
  const base = useId();
  const regras = lerRegras(bot.bot?.ia_atuacoes);
  const coadminLigado = bot.bot?.ia_coadmin === true;

  const escolher = (nova: AbaBot) => {
    const de = ABAS_BOT.findIndex((a) => a.id === aba);
    const para = ABAS_BOT.findIndex((a) => a.id === nova);
    setDirecao(para >= de ? 'direita' : 'esquerda');
    setAba(nova);
  };

  return (
    <div class="ia-pagina-bot" data-guia="ia.pagina-bot">
      <button type="button" class="botao botao-texto" onClick={aoVoltar}>
        ‹ Dudi conectados
      </button>
      <div class="ia-bot-topo">
        <button
          type="button"
          class="ia-bot-avatar"
          aria-label={`Conversar sobre ${nomeDoBot(bot)}`}
          onClick={aoConversar}
        >
          <AvatarBot assinatura={bot} />
        </button>
        <span class="ia-linha-texto">
          <span class="ia-linha-nome">{nomeDoBot(bot)}</span>
          <span class="ia-linha-detalhe">
            {`${tipoProduto(bot)} · ${ligado ? 'conectado à IA do app' : 'desligado: sem IA no Discord e nas automações'}`}
          </span>
        </span>
        <span class="ia-bot-interruptor">
          <span aria-hidden="true">{ligado ? 'Conectado' : 'Desligado'}</span>
          <Interruptor
            ligado={ligado}
            rotulo={ligado ? 'Conectado' : 'Desligado'}
            aoMudar={() => {
              setSucesso(null);
              setPerguntando(true);
            }}
          />
        </span>
      </div>
      {perguntando ? (
        <ConfirmarConexao
          bot={bot}
          navegar={navegar}
          aoCancelar={() => setPerguntando(false)}
          aoFeito={(t) => {
            setPerguntando(false);
            setSucesso(t);
          }}
        />
      ) : null}
      <LinhaStatus sucesso={sucesso} />
      <Abas abas={ABAS_BOT} atual={aba} aoEscolher={escolher} rotulo="Sobre este bot" base={base} />
      <div class={`ia-aba-deslize ${direcao}`} key={aba}>
        <PainelAba base={base} id={aba}>
          {aba === 'sabe' ? (
            <Grade assinatura={id} />
          ) : (
            <p class="ia-nota" data-guia="ia.plano-uso">
              O plano e o uso deste bot aparecem aqui.
            </p>
          )}
        </PainelAba>
      </div>
      {ehDono(bot) ? (
        <div class="ia-linha" data-guia="ia.coadmin">
          <span class="ia-linha-texto">
            <span>Coadmins podem usar a IA do app</span>
            <span class="ia-linha-detalhe">
              {coadminLigado
                ? 'Quem você marcou como coadmin pergunta sobre este bot por aqui e gasta as mensagens da sua conta.'
                : 'Só você conversa com a IA sobre este bot. Coadmins veem o painel, mas a IA diz que não foi liberada.'}
            </span>
          </span>
          <Interruptor
            ligado={coadminLigado}
            rotulo="Coadmins podem usar a IA do app"
            desabilitado={coadmin.ocupado}
            aoMudar={(v) =>
              void coadmin.rodar(async () => {
                await personalizar(id, { ia_coadmin: v });
                await relerBots();
              })
            }
          />
        </div>
      ) : null}
      <LinhaStatus erro={coadmin.erro} />
      <div class="ia-linha">
        <span class="ia-linha-texto">
          <span>No Discord</span>
          <span class="ia-linha-detalhe">
            {`Canais onde ela fala, jeito de falar e respostas prontas ficam no bot: ${resumoDiscord(regras)}.`}
          </span>
        </span>
        <button
          type="button"
          class="botao"
          onClick={() => navegar({ tela: 'bot', id, abrir: 'automacoes' })}
        >
          Abrir no bot ↗
        </button>
      </div>
    </div>
  );
}
