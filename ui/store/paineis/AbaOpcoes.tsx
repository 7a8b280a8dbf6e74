import { useId, useState } from 'preact/hooks';
import { lerConsulta, useConsulta } from '../../core';
import { SeletorCanal } from '../../discord';
import { Confirmar, Interruptor, LinhaStatus, Pilula, Secao, useAcao } from '../../kit';
import type { Produto } from '../catalogo/modelo';
import { lerConfigLoja } from '../config/config';
import { consultaCatalogo, consultaConfigLoja, consultaPaineisLoja } from '../consultas';
import { consultaRegrasPainel } from './consultas';
import { apagarPainel, mudarRegras } from './escritas';
import { nomeDoPainel, type PainelLoja } from './modelo';
import {
  avancadoMudado,
  lerPrazo,
  PRAZO_CARRINHO_PADRAO,
  PRAZO_PIX_PADRAO,
  type RegrasPainel,
} from './regras';

interface Props {
  assinatura: string;
  painel: PainelLoja;
  /** The panel is gone: the window closes. */
  aoApagar: () => void;
}

/** The panel's own rules over the store's cart settings, and deleting the panel. */
export function AbaOpcoes({ assinatura, painel, aoApagar }: Props) {
  const lido = useConsulta(consultaRegrasPainel, [assinatura, painel.id]);
  const config = useConsulta(consultaConfigLoja, [assinatura], { fresco: 0 });
  const catalogo = useConsulta(consultaCatalogo, [assinatura], { fresco: 0 });
  const acao = useAcao();
  const [avancado, setAvancado] = useState(false);
  const [apagando, setApagando] = useState(false);
  const leitura = lido.dados;

  if (!leitura) return <LinhaStatus erro={lido.erro} />;
  const r = leitura.regras;
  const mudar = (mudancas: Partial<RegrasPainel>, sucesso: string) =>
    acao.rodar(() => mudarRegras(assinatura, painel.id, leitura.version, mudancas), sucesso);

  const loja = config.dados === undefined ? null : lerConfigLoja(config.dados).config;
  const padraoLoja = (campo: string, padrao: number): number => {
    const v = loja?.[campo];
    return typeof v === 'number' && Number.isFinite(v) ? v : padrao;
  };
  const adicionais = r.adicionais_ids
    .map((id) => catalogo.dados?.produtos.find((p) => p.id === id))
    .filter((p): p is Produto => p !== undefined && !p.temVariacoes);

  return (
    <div class="opcoes-painel">
      <Secao rotulo="Neste painel">
        <LinhaInterruptor
          nome="Esconder produto esgotado"
          detalhe={
            r.ocultar_esgotados ? 'Acabou o estoque, some do menu.' : 'Aparece como esgotado.'
          }
          ligado={r.ocultar_esgotados}
          ocupado={acao.ocupado}
          aoMudar={(v) =>
            void mudar(
              { ocultar_esgotados: v },
              v ? 'Esgotados somem deste painel.' : 'Esgotados voltam a aparecer.',
            )
          }
        />
        <LinhaInterruptor
          nome="Repostar este painel"
          detalhe={
            r.repostar
              ? 'Segue o repostar sozinho da loja (engrenagem em Painéis).'
              : 'Fica de fora do repostar sozinho.'
          }
          ligado={r.repostar}
          ocupado={acao.ocupado}
          aoMudar={(v) =>
            void mudar(
              { repostar: v },
              v ? 'Este painel volta a ser repostado.' : 'Este painel fica de fora do repostar.',
            )
          }
        />
      </Secao>
      {r.pos_pagamento === 'atendimento' ? (
        <Secao rotulo="Ajuste antigo">
          <div class="linha-opcao">
            <div class="linha-opcao-textos">
              <span class="linha-opcao-nome">Todo carrinho pago deste painel vai pra equipe</span>
              <span class="linha-opcao-detalhe">
                Hoje quem decide é cada produto: estoque, cargo ou manual.
              </span>
            </div>
            <button
              type="button"
              class="botao"
              disabled={acao.ocupado}
              onClick={() =>
                void mudar({ pos_pagamento: 'dm' }, 'Agora cada produto decide como entrega.')
              }
            >
              Deixar o produto decidir
            </button>
          </div>
        </Secao>
      ) : null}
      {r.adicionais_ids.length > 0 ? (
        <Secao
          rotulo="Ajuste antigo: adicionais"
          descricao="Este painel ainda oferece estes produtos no carrinho. Tire pra ficar só com os produtos do painel."
        >
          <ul class="chips">
            {adicionais.map((p) => (
              <li key={p.id} class="chip">
                <span>{p.nome}</span>
                <button
                  type="button"
                  class="chip-tirar"
                  aria-label={`Tirar ${p.nome}`}
                  title={`Tirar ${p.nome}`}
                  disabled={acao.ocupado}
                  onClick={() =>
                    void mudar(
                      { adicionais_ids: r.adicionais_ids.filter((id) => id !== p.id) },
                      `${p.nome} saiu dos adicionais.`,
                    )
                  }
                >
                  ×
                </button>
              </li>
            ))}
          </ul>
        </Secao>
      ) : null}
      <div class="avancado-painel">
        <button
          type="button"
          class="botao-link"
          aria-expanded={avancado}
          onClick={() => setAvancado(!avancado)}
        >
          {avancado ? 'Esconder avançado' : 'Avançado'}
        </button>
        {!avancado && avancadoMudado(r) ? <Pilula tom="atencao">mudado</Pilula> : null}
      </div>
      {avancado ? (
        <>
          <Secao
            rotulo="Categoria do carrinho"
            descricao="Só pra carrinho em canal. Vazio = a da loja."
          >
            <SeletorCanal
              tipo="categoria"
              valor={r.categoria_carrinho_id ?? ''}
              vazio="A da loja"
              rotulo="Categoria do carrinho"
              assinatura={assinatura}
              aoMudar={(id) =>
                void mudar(
                  { categoria_carrinho_id: id === '' ? null : id },
                  id === ''
                    ? 'Volta a usar a categoria da loja.'
                    : 'Este painel usa a categoria dele.',
                )
              }
            />
          </Secao>
          <Secao rotulo="Registro das vendas" descricao="Vazio = o canal de vendas da loja.">
            <SeletorCanal
              valor={r.canal_logs_id ?? ''}
              vazio="O da loja"
              rotulo="Registro das vendas"
              assinatura={assinatura}
              aoMudar={(id) =>
                void mudar(
                  { canal_logs_id: id === '' ? null : id },
                  id === ''
                    ? 'Volta pro canal de vendas da loja.'
                    : 'As vendas deste painel caem nesse canal.',
                )
              }
            />
          </Secao>
          <Secao rotulo="Prazos" descricao="Vazio = os da loja.">
            <CampoPrazo
              key={`c:${r.carrinho_expira_min}`}
              rotulo="Carrinho parado fecha depois de"
              valor={r.carrinho_expira_min}
              daLoja={padraoLoja('carrinho_expira_min_padrao', PRAZO_CARRINHO_PADRAO)}
              ocupado={acao.ocupado}
              gravar={(v) =>
                mudar(
                  { carrinho_expira_min: v },
                  v === null ? 'Volta a seguir o prazo da loja.' : 'Prazo deste painel salvo.',
                )
              }
            />
            <CampoPrazo
              key={`p:${r.pagamento_expira_min}`}
              rotulo="PIX vence depois de"
              valor={r.pagamento_expira_min}
              daLoja={padraoLoja('pagamento_expira_min_padrao', PRAZO_PIX_PADRAO)}
              ocupado={acao.ocupado}
              gravar={(v) =>
                mudar(
                  { pagamento_expira_min: v },
                  v === null ? 'Volta a seguir o prazo da loja.' : 'Prazo deste painel salvo.',
                )
              }
            />
          </Secao>
        </>
      ) : null}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      <div class="apagar-painel">
        <button type="button" class="botao botao-perigo" onClick={() => setApagando(true)}>
          Apagar painel
        </button>
      </div>
      {apagando ? (
        <Confirmar
          titulo={`Apagar o painel ${nomeDoPainel(painel)}?`}
          rotuloConfirmar="Apagar"
          perigo
          aoFechar={() => setApagando(false)}
          aoConfirmar={async () => {
            await apagarPainel(assinatura, painel);
            await Promise.all([
              lerConsulta(consultaPaineisLoja, assinatura).catch(() => undefined),
              lerConsulta(consultaCatalogo, assinatura).catch(() => undefined),
            ]);
            aoApagar();
          }}
        >
          <p>
            {painel.mensagem_id
              ? 'A mensagem dele no Discord para de funcionar (apague ela lá também). '
              : ''}
            Os produtos continuam na loja, só saem deste painel. Não dá pra desfazer.
          </p>
        </Confirmar>
      ) : null}
    </div>
  );
}

function LinhaInterruptor(p: {
  nome: string;
  detalhe: string;
  ligado: boolean;
  ocupado: boolean;
  aoMudar: (v: boolean) => void;
}) {
  return (
    <div class="linha-opcao">
      <div class="linha-opcao-textos">
        <span class="linha-opcao-nome">{p.nome}</span>
        <span class="linha-opcao-detalhe">{p.detalhe}</span>
      </div>
      <Interruptor ligado={p.ligado} rotulo={p.nome} desabilitado={p.ocupado} aoMudar={p.aoMudar} />
    </div>
  );
}

/**
 * A panel deadline: empty follows the store (null); otherwise whole minutes
 * from 1 to 10080, refused under the field without writing.
 */
function CampoPrazo(p: {
  rotulo: string;
  valor: number | null;
  daLoja: number;
  ocupado: boolean;
  gravar: (v: number | null) => Promise<boolean>;
}) {
  const inicial = p.valor === null ? '' : String(p.valor);
  const [caixa, setCaixa] = useState(inicial);
  const [erro, setErro] = useState<string | null>(null);
  const editado = caixa !== inicial;
  const id = useId();
  const salvar = () => {
    const lido = lerPrazo(caixa);
    if ('erro' in lido) return setErro(lido.erro);
    setErro(null);
    void p.gravar(lido.valor);
  };
  return (
    <div class="campo-prazo" data-guia="campo-prazo">
      <label class="campo-rotulo" for={id}>
        {p.rotulo}
      </label>
      <div class="linha-campos">
        <input
          id={id}
          class="campo campo-numero"
          // Text, not number: a number box hides what was typed, and a bad value must be refused, not read as empty.
          type="text"
          inputMode="numeric"
          placeholder={String(p.daLoja)}
          value={caixa}
          aria-invalid={erro !== null}
          aria-describedby={`${id}-detalhe`}
          onInput={(e) => {
            setCaixa(e.currentTarget.value);
            setErro(null);
          }}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && editado) salvar();
          }}
        />
        <span class="campo-prazo-detalhe" id={`${id}-detalhe`}>
          {p.valor === null
            ? `minutos. Vazio = igual à loja (${p.daLoja}).`
            : 'minutos, só neste painel.'}
        </span>
        {editado ? (
          <>
            <button
              type="button"
              class="botao"
              disabled={p.ocupado}
              onClick={() => {
                setCaixa(inicial);
                setErro(null);
              }}
            >
              Desfazer
            </button>
            <button
              type="button"
              class="botao botao-primario"
              disabled={p.ocupado}
              onClick={salvar}
            >
              Salvar
            </button>
          </>
        ) : null}
      </div>
      {erro ? (
        <p class="campo-erro" role="alert">
          {erro}
        </p>
      ) : null}
    </div>
  );
}
