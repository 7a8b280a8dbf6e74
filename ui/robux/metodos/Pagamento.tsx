import type { ComponentChildren } from 'preact';
import { Landmark, QrCode } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { ehDono, Encaixe, tiposDoBot, useConsulta, type PropsPagina } from '../../core';
import { consultaRuntime } from '../../account';
import { Cabecalho, Carregando, Icone, LinhaStatus, Pilula, Secao, useAcao } from '../../kit';
import { consultaPagamento } from '../consultas';
import { detalheBanco, detalhePix, lerPix, lerSetup, recebendo, type TesteBanco } from './bancos';
import { DialogoBanco } from './DialogoBanco';
import { DialogoPix } from './DialogoPix';
import { LogoBanco } from './LogoBanco';
import { PrazoPix } from './PrazoPix';
import '../robux.css';

const SEMPRE = { fresco: 0 };

/** Turns a rendered row into a button for the owner and an inert row for others. */
function Linha(props: {
  pode: boolean;
  abrir: () => void;
  guia?: string;
  children: ComponentChildren;
}) {
  return props.pode ? (
    <button type="button" class="robux-linha" data-guia={props.guia} onClick={props.abrir}>
      {props.children}
    </button>
  ) : (
    <div class="robux-linha" data-guia={props.guia}>
      {props.children}
    </div>
  );
}

/**
 * "Pagamento": the banks and the manual PIX, shared by Robux, store and ticket
 * bots. Only the owner opens a bank or the manual PIX: that is where the money goes.
 */
export function Pagamento(props: PropsPagina) {
  const { assinatura, secao, nomeBot } = props;
  const a = assinatura.assinatura.id;
  const dono = ehDono(assinatura);
  const tipos = tiposDoBot(assinatura);
  const setupLido = useConsulta(consultaPagamento, [a], SEMPRE);
  const runtime = useConsulta(consultaRuntime, [a], SEMPRE);
  // This visit's tests: memory only.
  const [testes, setTestes] = useState<Record<string, TesteBanco>>({});
  const [banco, setBanco] = useState<string | null>(null);
  const [pixAberto, setPixAberto] = useState(false);
  const acao = useAcao();
  const comBancos = tipos.robux || tipos.market || tipos.tickets;
  const setup = setupLido.dados === undefined ? null : lerSetup(setupLido.dados);
  const aberto = setup?.bancos.find((b) => b.id === banco);

  const concluir = (texto: string) => {
    setBanco(null);
    setPixAberto(false);
    void acao.rodar(async () => {
      await setupLido.recarregar().catch(() => undefined);
    }, texto);
  };

  const carregando = (erro: string | null) =>
    // A team member may be refused the payment reads: nothing to say about it.
    erro ? (
      dono ? (
        <p class="robux-paragrafo" role="alert">
          {erro}
        </p>
      ) : null
    ) : (
      <Carregando />
    );

  const pix = runtime.dados === undefined ? null : lerPix(runtime.dados);
  const linhaPix = pix ? (
    <Linha pode={dono} abrir={() => setPixAberto(true)} guia="linha-pix-manual">
      <span class="robux-logo" aria-hidden="true">
        <Icone icone={QrCode} tamanho={18} />
      </span>
      <span class="robux-linha-texto">
        <span>PIX manual {pix.enabled ? <Pilula tom="ok">ligado</Pilula> : null}</span>
        <span class="robux-linha-detalhe">{detalhePix(pix)}</span>
      </span>
      {dono ? <span class="robux-linha-acao">{pix.temChave ? 'Editar' : 'Configurar'}</span> : null}
    </Linha>
  ) : (
    carregando(runtime.erro)
  );

  return (
    <div class="tela-robux" data-guia="tela-pagamento">
      <Cabecalho
        trilha={`${secao.nome} · ${nomeBot}`}
        titulo="Pagamento"
        icone={Landmark}
        descricao="Como o cliente paga. Clique num banco ou no PIX manual pra preencher os dados."
      />
      {comBancos ? (
        <Secao rotulo="Como o cliente paga" guia="bancos">
          {setup
            ? setup.bancos.map((b) => (
                <Linha key={b.id} pode={dono} abrir={() => setBanco(b.id)} guia={`banco-${b.id}`}>
                  <LogoBanco id={b.id} nome={b.nome} />
                  <span class="robux-linha-texto">
                    <span>
                      {b.nome} {recebendo(setup, b) ? <Pilula tom="ok">recebendo</Pilula> : null}
                    </span>
                    <span class="robux-linha-detalhe">{detalheBanco(b, testes[b.id])}</span>
                  </span>
                  {dono ? (
                    <span class="robux-linha-acao">{b.configurado ? 'Editar' : 'Configurar'}</span>
                  ) : null}
                </Linha>
              ))
            : carregando(setupLido.erro)}
          {linhaPix}
          {dono ? null : (
            <p class="robux-paragrafo">
              Só o dono do bot mexe em banco — é pra onde o dinheiro vai.
            </p>
          )}
          {tipos.tickets ? (
            <p class="robux-paragrafo">
              No ticket, com <strong>Efí</strong> ou <strong>Mercado Pago</strong> ativo, o{' '}
              <strong>/gerar-pix</strong> (ou o botão Gerar PIX em Atendimento › Tickets) cria a
              cobrança no seu banco e o bot confirma sozinho quando cai. O PagBank pede CPF e e-mail
              de quem paga em toda cobrança, e o ticket não tem isso: com ele ativo, fica o PIX
              manual.
            </p>
          ) : null}
        </Secao>
      ) : (
        <Secao rotulo="PIX" guia="bancos">
          {linhaPix}
        </Secao>
      )}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {tipos.robux ? <PrazoPix assinatura={a} /> : null}
      <Encaixe nome="prazo-pix" pagina={props} />
      <Encaixe nome="bancos-bloqueados" pagina={props} />
      {dono && setup && aberto ? (
        <DialogoBanco
          assinatura={a}
          setup={setup}
          banco={aberto}
          teste={testes[aberto.id]}
          aoTestar={(t) => setTestes((atual) => ({ ...atual, [aberto.id]: t }))}
          aoConcluir={concluir}
          aoFechar={() => setBanco(null)}
        />
      ) : null}
      {dono && pixAberto && runtime.dados !== undefined ? (
        <DialogoPix
          assinatura={a}
          runtime={runtime.dados}
          botOnline={assinatura.guild?.bot_status === 'online'}
          aoConcluir={concluir}
          aoFechar={() => setPixAberto(false)}
        />
      ) : null}
    </div>
  );
}
