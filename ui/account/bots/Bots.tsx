import { ChevronRight, Plus } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import {
  ehDono,
  nomeDoBot,
  rotuloSistemas,
  useConsulta,
  type Navegar,
  type RegistroAssinatura,
  consultaAssinaturas,
} from '../../core';
import { Carregando, Icone, Pilula } from '../../kit';
import {
  emAberto,
  listarAssinaturas,
  palavrasStatus,
  PERIODO_ASSINATURAS_MS,
  seloPrazo,
} from '../assinaturas';
import { DialogoRenovacao } from '../cobranca';
import { abrirDireto, subtituloBots } from './bots';
import './bots.css';

/** The bot's round picture, or the first letter of its name. */
export function AvatarBot({ assinatura }: { assinatura: RegistroAssinatura }) {
  const url = assinatura.bot?.avatar_data;
  if (typeof url === 'string' && url !== '') return <img class="bot-avatar" src={url} alt="" />;
  return (
    <span class="bot-avatar bot-avatar-inicial" aria-hidden="true">
      {(Array.from(nomeDoBot(assinatura))[0] ?? '?').toUpperCase()}
    </span>
  );
}

/** "Qual bot?": the listed bots, or the way to the first one. */
export function TelaBots({ navegar }: { navegar: Navegar }) {
  const { dados, erro, recarregar } = useConsulta(consultaAssinaturas, [], {
    intervalo: PERIODO_ASSINATURAS_MS,
  });
  const [renovando, setRenovando] = useState<RegistroAssinatura | null>(null);
  const agora = Date.now();
  const listadas = dados ? listarAssinaturas(dados, agora) : null;
  const direto = listadas ? abrirDireto(listadas) : null;

  useEffect(() => {
    if (direto) navegar({ tela: 'bot', id: direto.assinatura.id, voltar: 'abertura' });
  }, [direto, navegar]);

  if (!listadas) {
    return (
      <div class="tela-bots" data-guia="tela-bots">
        {erro ? (
          <p class="bots-erro" role="alert">
            {erro}
          </p>
        ) : (
          <Carregando texto="Abrindo seus bots…" />
        )}
      </div>
    );
  }

  if (listadas.length === 0) {
    return (
      <div class="tela-bots bots-vazio" data-guia="tela-bots">
        <h1 class="titulo">Você ainda não tem um bot</h1>
        <p>
          Escolha o seu: carrinho, tickets, Robux ou OAuth2. Depois de pago, ele aparece aqui
          sozinho.
        </p>
        <button
          type="button"
          class="botao botao-primario"
          data-guia="escolher-bot"
          onClick={() => navegar({ tela: 'comprar' })}
        >
          Escolher um bot
        </button>
      </div>
    );
  }

  return (
    <div class="tela-bots" data-guia="tela-bots">
      <h1 class="titulo">Qual bot?</h1>
      <p class="bots-subtitulo">{subtituloBots(listadas.length)}</p>
      {erro ? (
        <p class="bots-erro" role="alert">
          {erro}
        </p>
      ) : null}
      <ul class="bots-lista">
        {listadas.map((a) => {
          const aberto = emAberto(a);
          const pendente = a.assinatura.status === 'pendente';
          const status = palavrasStatus(a);
          const servidor = a.guild?.guild_name;
          const selo = aberto ? seloPrazo(a, agora) : null;
          return (
            <li key={a.assinatura.id} class="bot-linha" data-guia="bot-linha">
              <button
                type="button"
                class="bot-linha-abrir"
                onClick={() => navegar({ tela: 'bot', id: a.assinatura.id, voltar: 'dozi' })}
              >
                <AvatarBot assinatura={a} />
                <span class="bot-linha-texto">
                  <span class="bot-linha-nome">
                    {nomeDoBot(a)}
                    {pendente ? <Pilula tom="atencao">esperando pagamento</Pilula> : null}
                    {aberto && !pendente ? <Pilula tom="alerta">vencida</Pilula> : null}
                  </span>
                  <span class="bot-linha-detalhe">
                    {rotuloSistemas(a)}
                    {typeof servidor === 'string' && servidor !== '' ? ` · ${servidor}` : null}
                    {aberto ? (
                      selo ? (
                        ` · ${selo}`
                      ) : null
                    ) : (
                      <>
                        {' · '}
                        <span class={`bot-status tom-${status.tom}`}>{status.texto}</span>
                      </>
                    )}
                  </span>
                </span>
                {aberto && ehDono(a) ? null : (
                  <Icone icone={ChevronRight} classe="bot-linha-seta" />
                )}
              </button>
              {aberto && ehDono(a) ? (
                <button
                  type="button"
                  class="botao botao-primario bot-linha-pagar"
                  data-guia={pendente ? 'pagar-bot' : 'renovar-bot'}
                  onClick={() => setRenovando(a)}
                >
                  {pendente ? 'Pagar' : 'Renovar'}
                </button>
              ) : null}
            </li>
          );
        })}
        <li class="bot-linha">
          <button
            type="button"
            class="bot-linha-abrir bot-linha-novo"
            data-guia="novo-bot"
            onClick={() => navegar({ tela: 'comprar' })}
          >
            <span class="bot-avatar bot-avatar-inicial" aria-hidden="true">
              <Icone icone={Plus} />
            </span>
            <span class="bot-linha-nome">Novo bot</span>
          </button>
        </li>
      </ul>
      <p class="bots-nota">WhatsApp e Telegram entram nesta mesma lista quando chegarem.</p>
      {renovando ? (
        <DialogoRenovacao
          assinatura={renovando}
          aoFechar={() => setRenovando(null)}
          aoPagar={() => void recarregar()}
        />
      ) : null}
    </div>
  );
}
