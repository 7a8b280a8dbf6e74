/**
 * "Automações": one row per thing the bot does by itself (by the bot's systems),
 * each with its pill, switch and settings dialog; the AI row and the store's
 * public commands come from other features through slots.
 */
import { useState } from 'preact/hooks';
import { Encaixe, sistemasDe, useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  Carregando,
  FalhaCarregar,
  Interruptor,
  LinhaStatus,
  Pilula,
  Secao,
  useAcao,
} from '../../kit';
import {
  configDe,
  formularioDe,
  validar,
  type Automacao,
  type Formulario,
  type TipoAutomacao,
} from './automacoes';
import { consultaAutomacoes, salvarAutomacao } from './consultas';
import { DialogoAutomacao, TITULOS } from './Dialogos';
import './automacoes.css';

const DESCRICOES: Record<TipoAutomacao, string> = {
  welcome: 'Recebe quem entra no servidor.',
  auto_react: 'O bot reage a toda mensagem de um canal (ex.: ✅ nas avaliações).',
  controle_pings: 'Evita que alguém fique marcando @everyone e @here toda hora.',
  calculadora: 'O cliente digita quantos Robux quer e o bot responde o preço.',
};

/** The kinds this bot shows, in order. */
export function tiposVisiveis(sistemas: readonly string[]): TipoAutomacao[] {
  const lista: TipoAutomacao[] = ['welcome', 'auto_react'];
  if (['sis-tickets', 'sis-vendas', 'sis-robux'].some((s) => sistemas.includes(s)))
    lista.push('controle_pings');
  if (sistemas.includes('sis-robux')) lista.push('calculadora');
  return lista;
}

interface Aberta {
  form: Formulario;
}

export function Automacoes(props: PropsPagina) {
  const { assinatura: registro, nomeBot } = props;
  const assinatura = registro.assinatura.id;
  const sistemas = sistemasDe(registro);
  const lista = useConsulta(consultaAutomacoes, [assinatura]);
  const acao = useAcao();
  const [aberta, setAberta] = useState<Aberta | null>(null);

  const registroDe = (kind: TipoAutomacao): Automacao | undefined =>
    lista.dados?.find((a) => a.kind === kind);
  const ligada = (kind: TipoAutomacao) => registroDe(kind)?.enabled === true;
  const soVerificacao = sistemas.length > 0 && sistemas.every((s) => s === 'sis-oauth2');
  const comIa = !soVerificacao;

  const abrir = (kind: TipoAutomacao) => {
    acao.limpar();
    setAberta({ form: formularioDe(kind, registroDe(kind)) });
  };

  const alternar = (kind: TipoAutomacao, ligar: boolean) => {
    const form = formularioDe(kind, registroDe(kind));
    if (ligar) {
      const problema = validar(form);
      if (problema) {
        setAberta({ form });
        acao.falhar(problema);
        return;
      }
      void acao.rodar(
        () => salvarAutomacao(assinatura, kind, true, configDe(form)),
        'Automação ligada e salva.',
      );
    } else {
      void acao.rodar(
        () => salvarAutomacao(assinatura, kind, false, configDe(form)),
        'Automação desligada.',
      );
    }
  };

  const salvarDialogo = async () => {
    if (!aberta) return;
    const problema = validar(aberta.form);
    if (problema) return acao.falhar(problema);
    const ok = await acao.rodar(
      () => salvarAutomacao(assinatura, aberta.form.kind, true, configDe(aberta.form)),
      'Automação ligada e salva.',
    );
    if (ok) setAberta(null);
  };

  return (
    <div class="pagina automacoes">
      <Cabecalho
        titulo="Automações"
        descricao="O que o bot faz sozinho no seu servidor. Clique numa pra configurar."
      />
      {lista.dados === undefined ? (
        lista.erro ? (
          <FalhaCarregar detalhe={lista.erro} aoTentar={() => void lista.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : (
        <Secao rotulo="Automações" guia="lista-automacoes">
          {comIa ? <Encaixe nome="ia-na-loja" pagina={props} /> : null}
          {tiposVisiveis(sistemas).map((kind) => {
            const on = ligada(kind);
            return (
              <div key={kind} class="linha-automacao" data-guia={`automacao-${kind}`}>
                <button type="button" class="linha-automacao-abrir" onClick={() => abrir(kind)}>
                  <span class="linha-automacao-cabeca">
                    <span class="linha-automacao-nome">{TITULOS[kind]}</span>
                    <Pilula tom={on ? 'ok' : 'neutro'}>{on ? 'ligada' : 'desligada'}</Pilula>
                  </span>
                  <span class="linha-automacao-descricao">{DESCRICOES[kind]}</span>
                </button>
                <Interruptor
                  ligado={on}
                  rotulo={TITULOS[kind]}
                  desabilitado={acao.ocupado}
                  aoMudar={(v) => alternar(kind, v)}
                />
              </div>
            );
          })}
        </Secao>
      )}
      {props.encaixes['comandos-publicos'] ? (
        <Secao rotulo="Comandos">
          <Encaixe nome="comandos-publicos" pagina={props} />
        </Secao>
      ) : null}
      {aberta ? null : <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />}
      {aberta ? (
        <DialogoAutomacao
          assinatura={assinatura}
          nomeBot={nomeBot}
          form={aberta.form}
          aoMudar={(form) => setAberta({ form })}
          ligada={ligada(aberta.form.kind)}
          ocupado={acao.ocupado}
          erro={acao.erro}
          aoSalvar={() => void salvarDialogo()}
          aoFechar={() => {
            acao.limpar();
            setAberta(null);
          }}
        />
      ) : null}
    </div>
  );
}
