/**
 * Page "Termos": the store, Robux and ticket-only variants, chosen by the bot's
 * kind flags like the rest of the registry (a store bot, combos included, gets
 * the store's; a Robux bot the Robux one; tickets alone the ticket one).
 */
import { ScrollText } from 'lucide-preact';
import { ehDono, tiposDoBot, useConsulta, type PropsPagina } from '../../core';
import { Cabecalho, Interruptor, LinhaStatus, Secao, useAcao } from '../../kit';
import {
  aguardandoBot,
  AVISO_APLICACAO,
  gravarConfigLoja,
  TEXTO_SWITCH_CONFLITO,
} from '../config/config';
import { useConfigLoja } from '../config/useConfigLoja';
import { consultaTermosRobux, consultaTermosTicket } from '../mensagens/consultas';
import { ListaPassos, PassoUnico } from '../mensagens/Passos';
import { passo } from '../mensagens/passos';
import { useTextos } from '../mensagens/useTextos';
import { gravarTermosRobux, gravarTermosTicket, lerTermosRobux, lerTermosTicket } from './escritas';

const SEMPRE = { fresco: 0 };

function LinhaInterruptor({
  ligado,
  desabilitado,
  aoMudar,
  ticket = false,
}: {
  ligado: boolean;
  desabilitado: boolean;
  aoMudar: (v: boolean) => void;
  ticket?: boolean;
}) {
  const nome = ticket ? 'Termos antes de abrir o ticket' : 'Termos antes de pagar';
  const dica = ticket
    ? ligado
      ? 'Ligado: a pessoa lê os termos e clica em Aceitar antes de abrir o ticket.'
      : 'Desligado: o ticket abre direto.'
    : ligado
      ? 'Ligado: antes do PIX, o cliente lê os termos e clica em Aceitar.'
      : 'Desligado: o cliente vai direto pro pagamento.';
  return (
    <div class="interruptor-loja-linha" data-guia="interruptor-termos">
      <div class="interruptor-loja-textos">
        <span class="interruptor-loja-nome">{nome}</span>
        <span class="interruptor-loja-dica">{dica}</span>
      </div>
      <Interruptor ligado={ligado} rotulo={nome} desabilitado={desabilitado} aoMudar={aoMudar} />
    </div>
  );
}

const textoEstado = (v: boolean) => `Termos: ${v ? 'ligado' : 'desligado'}.`;

function TermosLoja({ assinatura, nomeBot }: PropsPagina) {
  const a = assinatura.assinatura.id;
  const lido = useConfigLoja(a);
  const textos = useTextos(a, 'loja');
  const acao = useAcao();
  const config = lido.config;
  const ligado = config?.config.termos_ativo === true;
  const embed = config?.config.termos_modo === 'embed';
  const texto = typeof config?.config.termos_texto === 'string' ? config.config.termos_texto : '';
  return (
    <>
      <Secao rotulo="Termos">
        <LinhaInterruptor
          ligado={ligado}
          desabilitado={!config || acao.ocupado}
          aoMudar={(v) =>
            config &&
            void acao.rodar(
              () => gravarConfigLoja(a, config.version, { termos_ativo: v }, TEXTO_SWITCH_CONFLITO),
              textoEstado(v),
            )
          }
        />
        {config && aguardandoBot(config) ? (
          <p class="interruptor-loja-aviso" data-guia="aviso-aplicacao">
            {AVISO_APLICACAO}
          </p>
        ) : null}
        {embed ? (
          <p class="termos-biblioteca">
            Os termos estão usando uma mensagem da sua biblioteca (escolhida no site).
          </p>
        ) : null}
        <LinhaStatus erro={acao.erro ?? lido.erro} sucesso={acao.sucesso} />
      </Secao>
      <Secao rotulo="Mensagem dos termos">
        <LinhaStatus erro={textos.erro} sucesso={null} />
        <ListaPassos
          passos={[passo('termos')]}
          guardados={textos.guardados}
          nomeBot={nomeBot}
          salvar={textos.salvar}
          editavel={config !== null}
          termos={
            config && !embed
              ? {
                  texto,
                  dica: 'As regras que o cliente aceita. Aparece no meio do cartão.',
                  placeholder: 'Ex.: Sem reembolso depois da entrega. Dúvidas, chame a equipe.',
                  salvar: (t) =>
                    gravarConfigLoja(a, config.version, { termos_texto: t }, TEXTO_SWITCH_CONFLITO),
                }
              : undefined
          }
        />
      </Secao>
    </>
  );
}

function TermosRobux({ assinatura, nomeBot }: PropsPagina) {
  const a = assinatura.assinatura.id;
  const r = useConsulta(consultaTermosRobux, [a], SEMPRE);
  const textos = useTextos(a, 'robux');
  const acao = useAcao();
  const termos = r.dados === undefined ? null : lerTermosRobux(r.dados);
  return (
    <>
      <Secao rotulo="Termos">
        <LinhaInterruptor
          ligado={termos?.ativo ?? false}
          desabilitado={!termos || acao.ocupado}
          aoMudar={(v) => void acao.rodar(() => gravarTermosRobux(a, { ativo: v }), textoEstado(v))}
        />
        <LinhaStatus erro={acao.erro ?? r.erro} sucesso={acao.sucesso} />
      </Secao>
      <Secao rotulo="Mensagem dos termos">
        <LinhaStatus erro={textos.erro} sucesso={null} />
        <ListaPassos
          passos={[passo('rbx_termos')]}
          guardados={textos.guardados}
          nomeBot={nomeBot}
          salvar={textos.salvar}
          editavel={termos !== null}
          termos={
            termos
              ? {
                  texto: termos.texto,
                  dica: 'As regras que a pessoa aceita. Aparece no meio do cartão.',
                  placeholder: 'Ex.: Entrega em até 24h. Sem reembolso depois da entrega.',
                  salvar: (t, inicial) => gravarTermosRobux(a, { texto: t }, inicial),
                }
              : undefined
          }
        />
      </Secao>
    </>
  );
}

function TermosTicket({ assinatura, nomeBot }: PropsPagina) {
  const a = assinatura.assinatura.id;
  const r = useConsulta(consultaTermosTicket, [a], SEMPRE);
  const acao = useAcao();
  const dono = ehDono(assinatura);
  const termos = r.dados === undefined ? null : lerTermosTicket(r.dados);
  return (
    <>
      <Secao rotulo="Termos">
        <LinhaInterruptor
          ligado={termos?.ativo ?? false}
          ticket
          desabilitado={!termos || !dono || acao.ocupado}
          aoMudar={(v) =>
            void acao.rodar(() => gravarTermosTicket(a, { ativo: v }), textoEstado(v))
          }
        />
        <LinhaStatus erro={acao.erro ?? r.erro} sucesso={acao.sucesso} />
      </Secao>
      <Secao rotulo="Mensagem dos termos">
        {termos ? (
          <PassoUnico
            passo={passo('tk_termos')}
            guardados={termos.mensagem}
            nomeBot={nomeBot}
            editavel={dono}
            salvar={(campos) => gravarTermosTicket(a, { mensagem: campos })}
            termos={{
              texto: termos.texto,
              dica: 'As regras que a pessoa aceita. Aparece no meio do cartão.',
              placeholder:
                'Ex.: Respeite a equipe. Um ticket por assunto. Ticket parado fecha em 24h.',
              salvar: (t) => gravarTermosTicket(a, { texto: t }),
            }}
          />
        ) : null}
      </Secao>
    </>
  );
}

const DESCRICOES = {
  loja: 'Opcional. Ligado, o cliente aceita os termos antes de pagar (depois de conferir o carrinho).',
  robux: 'Opcional. Ligado, o cliente aceita os termos antes de pagar (Robux e Game Pass).',
  ticket: 'Opcional. Ligado, a pessoa aceita os termos antes de abrir o ticket.',
} as const;

export function Termos(props: PropsPagina) {
  const t = tiposDoBot(props.assinatura);
  const variante = t.market ? 'loja' : t.robux ? 'robux' : 'ticket';
  return (
    <div class="tela-termos" data-guia="tela-termos">
      <Cabecalho
        trilha={`${props.secao.nome} · ${props.nomeBot}`}
        titulo="Termos"
        icone={ScrollText}
        descricao={DESCRICOES[variante]}
      />
      {variante === 'loja' ? (
        <TermosLoja {...props} />
      ) : variante === 'robux' ? (
        <TermosRobux {...props} />
      ) : (
        <TermosTicket {...props} />
      )}
    </div>
  );
}
