/** The Robux order space: its summary row and the dialog that edits it, with the name pattern editor. */
import type { ComponentChildren } from 'preact';
import { useId, useState } from 'preact/hooks';
import { api, invalidarConsulta, lerConsulta, useConsulta } from '../../core';
import { nomeCanal, SeletorCanal, useCanais } from '../../discord';
import { Dialogo, LinhaStatus, Secao, useAcao } from '../../kit';
import {
  acrescentarMarcador,
  EMOJIS_PADRAO,
  lerEstrutura,
  MAX_PADRAO_NOME,
  resumoEstrutura,
  trocarEmojiDoPadrao,
  type Estrutura,
} from './canais';
import { consultaEstrutura } from './consultas';

const SEMPRE = { fresco: 0 };

async function salvarEstrutura(assinatura: string, e: Estrutura): Promise<void> {
  try {
    await api(
      'PATCH',
      `/dashboard/${encodeURIComponent(assinatura)}/kd/canais/estrutura-pedidos`,
      e,
    );
  } finally {
    invalidarConsulta(consultaEstrutura, assinatura);
    await lerConsulta(consultaEstrutura, assinatura).catch(() => undefined);
  }
}

/** Name pattern: emoji prefix, the text box, the two markers, the hint with the example. */
export function EditorPadrao({
  valor,
  aoMudar,
  rotulo,
}: {
  valor: string;
  aoMudar: (v: string) => void;
  rotulo: string;
}) {
  const id = useId();
  const [grade, setGrade] = useState(false);
  return (
    <div class="editor-padrao">
      <label for={id}>{rotulo}</label>
      <div class="editor-padrao-linha">
        <button
          type="button"
          class="botao-secundario"
          aria-label="Emoji do nome"
          title="Emoji no começo do nome"
          aria-expanded={grade}
          onClick={() => setGrade(!grade)}
        >
          🙂
        </button>
        <input
          id={id}
          type="text"
          value={valor}
          maxLength={MAX_PADRAO_NOME}
          onInput={(e) => aoMudar(e.currentTarget.value)}
        />
        {(['{usuario}', '{tipo}'] as const).map((m) => (
          <button
            key={m}
            type="button"
            class="botao-secundario"
            title={`Pôr ${m} no fim`}
            onClick={() => aoMudar(acrescentarMarcador(valor, m))}
          >
            {m}
          </button>
        ))}
      </div>
      {grade ? (
        <div class="editor-padrao-grade" role="group" aria-label="Emoji do nome">
          <button
            type="button"
            onClick={() => {
              aoMudar(trocarEmojiDoPadrao(valor, null));
              setGrade(false);
            }}
          >
            sem
          </button>
          {EMOJIS_PADRAO.map((e) => (
            <button
              key={e}
              type="button"
              aria-label={e}
              onClick={() => {
                aoMudar(trocarEmojiDoPadrao(valor, e));
                setGrade(false);
              }}
            >
              {e}
            </button>
          ))}
        </div>
      ) : null}
      <p class="passo-dica">
        Minúsculo, sem espaço. {'{usuario}'} = nome do cliente, {'{tipo}'} = robux, gp ou grupo.
        Ex.: <code>pedido-{'{usuario}'}</code> vira <code>pedido-joao</code>.
      </p>
    </div>
  );
}

function Campo({
  rotulo,
  dica,
  children,
}: {
  rotulo: string;
  dica?: string;
  children: (id: string) => ComponentChildren;
}) {
  const id = useId();
  return (
    <div class="passo-campo">
      <label for={id}>{rotulo}</label>
      {children(id)}
      {dica ? <p class="passo-dica">{dica}</p> : null}
    </div>
  );
}

export function EspacoPedidos({ assinatura }: { assinatura: string }) {
  const r = useConsulta(consultaEstrutura, [assinatura], SEMPRE);
  const canais = useCanais(assinatura);
  const lida = r.dados === undefined ? null : lerEstrutura(r.dados);
  const [form, setForm] = useState<Estrutura | null>(null);
  const [minutos, setMinutos] = useState('');
  const acao = useAcao();
  const nome = (id: string) => nomeCanal(id, canais).replace(/^#/, '');
  const mudar = (m: Partial<Estrutura>) => setForm((f) => (f ? { ...f, ...m } : f));

  const salvar = async () => {
    if (!form) return;
    const e = { ...form, fecharAposMin: minutos === '' ? 0 : Number(minutos) };
    const ok = await acao.rodar(
      () => salvarEstrutura(assinatura, e),
      'Salvo. Vale pros próximos pedidos.',
    );
    if (ok) setForm(null);
  };

  return (
    <Secao rotulo="Espaço de cada pedido">
      <div class="canais-linha" data-guia="espaco-pedidos">
        <div class="canais-linha-textos">
          <span>
            {lida
              ? lida.modo === 'threads'
                ? 'Um tópico por pedido'
                : 'Um canal por pedido'
              : 'Carregando…'}
          </span>
          {lida ? (
            <span class="canais-detalhe">
              {resumoEstrutura(lida, nome).map((p, i) => (
                <span key={i}>
                  {i > 0 ? ' · ' : ''}
                  {p.alerta ? <strong class="canais-alerta">{p.texto}</strong> : p.texto}
                </span>
              ))}
            </span>
          ) : null}
        </div>
        <button
          type="button"
          class="botao-secundario"
          disabled={!lida}
          onClick={() => {
            acao.limpar();
            setForm(lida);
            setMinutos(lida ? String(lida.fecharAposMin) : '');
          }}
        >
          Editar
        </button>
      </div>
      {form === null ? <LinhaStatus erro={acao.erro ?? r.erro} sucesso={acao.sucesso} /> : null}
      {form ? (
        <Dialogo
          titulo="Espaço de cada pedido"
          aoFechar={() => setForm(null)}
          rodape={
            <>
              <button type="button" class="botao-secundario" onClick={() => setForm(null)}>
                Cancelar
              </button>
              <button
                type="button"
                class="botao-primario"
                disabled={acao.ocupado}
                onClick={() => void salvar()}
              >
                {acao.ocupado ? 'Salvando…' : 'Salvar'}
              </button>
            </>
          }
        >
          <div class="espaco-modos" role="radiogroup" aria-label="Espaço de cada pedido">
            {(
              [
                [
                  'canais',
                  'Um canal por pedido',
                  'Numa categoria. O bot apaga o canal depois da entrega.',
                ],
                [
                  'threads',
                  'Um tópico por pedido',
                  'Privado, dentro de um canal. Só o cliente e a equipe veem.',
                ],
              ] as const
            ).map(([modo, titulo, dica]) => (
              <label key={modo} class="espaco-modo">
                <input
                  type="radio"
                  name="modo-pedidos"
                  checked={form.modo === modo}
                  onChange={() => mudar({ modo })}
                />
                <span>
                  <strong>{titulo}</strong>
                  <span class="passo-dica">{dica}</span>
                </span>
              </label>
            ))}
          </div>
          {form.modo === 'canais' ? (
            <>
              <Campo
                rotulo="Categoria dos pedidos abertos"
                dica="Onde o canal nasce, antes do pagamento."
              >
                {(id) => (
                  <SeletorCanal
                    id={id}
                    tipo="categoria"
                    assinatura={assinatura}
                    rotulo="Categoria dos pedidos abertos"
                    vazio="Escolha a categoria"
                    valor={form.categoriaId ?? ''}
                    aoMudar={(v) => mudar({ categoriaId: v === '' ? null : v })}
                  />
                )}
              </Campo>
              <Campo
                rotulo="Categoria dos pedidos pagos (opcional)"
                dica="Pagou, o canal muda pra cá sozinho."
              >
                {(id) => (
                  <SeletorCanal
                    id={id}
                    tipo="categoria"
                    assinatura={assinatura}
                    rotulo="Categoria dos pedidos pagos (opcional)"
                    vazio="Fica na mesma categoria"
                    valor={form.categoriaPagosId ?? ''}
                    aoMudar={(v) => mudar({ categoriaPagosId: v === '' ? null : v })}
                  />
                )}
              </Campo>
              <EditorPadrao
                rotulo="Nome do canal"
                valor={form.formatoNome}
                aoMudar={(v) => mudar({ formatoNome: v })}
              />
              <Campo rotulo="Apagar depois da entrega (minutos)" dica="0 = 30 segundos.">
                {(id) => (
                  <input
                    id={id}
                    type="text"
                    inputMode="numeric"
                    value={minutos}
                    onInput={(e) => {
                      // Digits only: a typo must not turn into 0 (deleted 30 s after delivery).
                      const so = e.currentTarget.value.replace(/\D/g, '');
                      e.currentTarget.value = so;
                      setMinutos(so);
                    }}
                  />
                )}
              </Campo>
            </>
          ) : (
            <>
              <Campo rotulo="Canal dos tópicos">
                {(id) => (
                  <SeletorCanal
                    id={id}
                    assinatura={assinatura}
                    rotulo="Canal dos tópicos"
                    vazio="Escolha o canal"
                    valor={form.canalThreadsId ?? ''}
                    aoMudar={(v) => mudar({ canalThreadsId: v === '' ? null : v })}
                  />
                )}
              </Campo>
              <EditorPadrao
                rotulo="Nome do tópico"
                valor={form.formatoNomeThread}
                aoMudar={(v) => mudar({ formatoNomeThread: v })}
              />
            </>
          )}
          <LinhaStatus erro={acao.erro} sucesso={null} />
        </Dialogo>
      ) : null}
    </Secao>
  );
}
