import { useState } from 'preact/hooks';
import { useConsulta, type PropsPagina } from '../../core';
import {
  Cabecalho,
  CampoLinha,
  Carregando,
  FalhaCarregar,
  Interruptor,
  LinhaStatus,
  Secao,
  useAcao,
} from '../../kit';
import { AdicionarCargo, SeletorCanal, SeletorCargo, consultaCargos } from '../mensagem';
import { BarraMudancas } from './BarraMudancas';
import { passosVerificacao, primeiroPassoPendente, type PassoVerificacao } from './checklist';
import { useCopiaVerificacao } from './copia';
import { Portao } from './Portao';
import { PADROES } from './regras';
import { salvarVerificacao } from './salvar';
import './verificacao.css';

const IDADES = [0, 1, 3, 7, 15, 30];
const rotuloIdade = (n: number) => (n === 0 ? 'Sem barreira' : n === 1 ? '1 dia' : `${n} dias`);
const str = (v: unknown): string => (typeof v === 'string' ? v : '');

/** Switch, roles, log channel, the new-account barrier and the after-verify page. */
export function Ajustes({ assinatura: registro, abrirPagina }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const c = useCopiaVerificacao(assinatura);
  const acao = useAcao();
  const [portao, setPortao] = useState<PassoVerificacao | null>(null);
  const cargos = useConsulta(consultaCargos, [assinatura]).dados;
  const v = c.valor;
  if (!v)
    return c.erro ? (
      <FalhaCarregar detalhe={c.erro} aoTentar={() => void c.recarregar()} />
    ) : (
      <Carregando />
    );

  const extras = (Array.isArray(v.welcome_role_ids) ? v.welcome_role_ids : []).filter(
    (x): x is string => typeof x === 'string',
  );
  const idade = typeof v.min_account_age_days === 'number' ? v.min_account_age_days : 0;
  const servidor = str(v.guild_name);
  const mensagem = str(v.success_message);

  const ligar = (ligado: boolean) => {
    if (ligado) {
      const falta = primeiroPassoPendente(passosVerificacao(c.servico, registro), 2);
      if (falta) return setPortao(falta);
    }
    c.mudar({ enabled: ligado });
  };

  const salvar = () =>
    void acao.rodar(async () => {
      c.salvo(await salvarVerificacao(assinatura, v));
    }, 'Verificação salva.');

  return (
    <div class="pagina vf-pagina">
      <Cabecalho
        titulo="Ajustes"
        descricao="Liga a verificação, escolhe os cargos e protege o servidor de conta fake."
      />
      <Secao rotulo="Ligar e cargos">
        <CampoLinha
          rotulo="Verificação ligada"
          dica="Precisa do token e do Client Secret, os dois em Bot › Nome e credenciais."
        >
          <Interruptor
            ligado={v.enabled === true}
            aoMudar={ligar}
            rotulo="Verificação ligada"
            guia="vf-ligada"
          />
        </CampoLinha>
        <CampoLinha
          rotulo="Cargo de verificado"
          para="vf-cargo"
          dica="Quem autoriza ganha este cargo."
        >
          <SeletorCargo
            id="vf-cargo"
            valor={str(v.verified_role_id)}
            aoMudar={(id) => c.mudar({ verified_role_id: id || null })}
            rotulo="Cargo de verificado"
            vazio="Nenhum"
            assinatura={assinatura}
          />
        </CampoLinha>
        <CampoLinha
          rotulo="Cargos extras"
          dica="Opcionais. Saem junto com o de verificado (ex.: Membro, Cliente). Até 10."
        >
          <ul class="vf-chips">
            {extras.map((id) => {
              // The role's name once the server roles are in; its id until then.
              const nome = cargos?.find((r) => r.id === id)?.nome ?? id;
              return (
                <li key={id} class="vf-chip">
                  @{nome}
                  <button
                    type="button"
                    class="botao-texto"
                    aria-label={`Tirar @${nome}`}
                    onClick={() => c.mudar({ welcome_role_ids: extras.filter((x) => x !== id) })}
                  >
                    ×
                  </button>
                </li>
              );
            })}
          </ul>
          {extras.length < 10 ? (
            <AdicionarCargo
              escolhidos={extras}
              aoAdicionar={(id) => {
                if (id && !extras.includes(id)) c.mudar({ welcome_role_ids: [...extras, id] });
              }}
              rotulo="Cargos extras"
              primeiro={extras.length === 0 ? 'Nenhum' : 'Pôr mais um cargo'}
              assinatura={assinatura}
            />
          ) : null}
        </CampoLinha>
        <CampoLinha
          rotulo="Canal de logs"
          para="vf-logs"
          dica="O bot avisa cada verificação e cada conta barrada."
        >
          <SeletorCanal
            id="vf-logs"
            valor={str(v.log_channel_id)}
            aoMudar={(id) => c.mudar({ log_channel_id: id || null })}
            rotulo="Canal de logs"
            vazio="Nenhum"
            assinatura={assinatura}
          />
        </CampoLinha>
        <p class="dica">
          O cargo do bot precisa ficar ACIMA desses cargos na lista de cargos do servidor.
        </p>
      </Secao>
      <Secao
        rotulo="Barrar conta nova"
        descricao="Conta fake costuma ter poucos dias. Conta mais nova que isso não consegue se verificar:"
      >
        <div class="vf-escolhas" role="radiogroup" aria-label="Barrar conta nova">
          {IDADES.map((n) => (
            <label key={n} class="vf-escolha">
              <input
                type="radio"
                name="vf-idade"
                checked={idade === n}
                onChange={() => c.mudar({ min_account_age_days: n })}
              />
              {rotuloIdade(n)}
            </label>
          ))}
        </div>
        {IDADES.includes(idade) ? null : <p class="dica">{`Hoje: ${idade} dias.`}</p>}
      </Secao>
      <Secao rotulo="Depois de verificar">
        <CampoLinha
          rotulo="Mensagem da página"
          para="vf-msg"
          dica="O membro vê isso no navegador, logo depois de autorizar. Tem um botão pra abrir o servidor."
        >
          <textarea
            id="vf-msg"
            class="campo"
            maxLength={300}
            placeholder={PADROES.sucesso}
            value={mensagem}
            onInput={(e) => c.mudar({ success_message: e.currentTarget.value })}
          />
        </CampoLinha>
        <div class="vf-pagina-previa" style={{ '--vf-cor': str(v.panel_color) || PADROES.cor }}>
          <span class="vf-inicial" aria-hidden="true">
            {servidor ? [...servidor][0]?.toUpperCase() : 'S'}
          </span>
          <strong>{servidor}</strong>
          <span aria-hidden="true">✓</span>
          <strong>Verificação concluída</strong>
          <p>{mensagem.trim() || PADROES.sucesso}</p>
          <span class="vf-botao-previa">Abrir o servidor</span>
        </div>
      </Secao>
      {c.mudou ? (
        <BarraMudancas acao={acao} aoDesfazer={() => c.desfazer()} aoSalvar={salvar} />
      ) : null}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      {portao ? (
        <Portao passo={portao} aoFechar={() => setPortao(null)} abrirPagina={abrirPagina} />
      ) : null}
    </div>
  );
}
