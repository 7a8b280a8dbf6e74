/**
 * Own AI keys: the list with its status words, "tirar", and the form that has
 * the service test a new key. The key lives only in the form field's state: it
 * is never cached, stored or put in a text, and it is cleared on success, on
 * "Cancelar" and when the form goes away.
 */
import { useId, useState } from 'preact/hooks';
import { invalidarConsulta, useConsulta } from '../../core';
import { CampoLinha, Carregando, FalhaCarregar, LinhaStatus, useAcao } from '../../kit';
import { consultaChavesIa, guardarChave, tirarChave } from './consultas';
import { corpoDaChave, linhaChave, MAX_NOME_CHAVE, podeTestarChave, statusChave } from './regras';

export const NOTA_CHAVES =
  'A IA usa as mensagens do seu plano. Acabaram, ela segue pela sua chave (Gemini ou Claude); com várias, passa pra próxima.';
export const NOTA_CHAVES_LOJA =
  'As mesmas chaves da Kora IA: valem pra todos os bots. Acabou a mensagem, ela passa sozinha pra próxima chave.';

type NovoProvedor = 'gemini' | 'anthropic';

const PROVEDORES: Record<
  NovoProvedor,
  {
    nome: string;
    selo: string;
    resumo: string;
    passos: string[];
    link: string;
    rotuloLink: string;
    nota: string;
  }
> = {
  gemini: {
    nome: 'Gemini',
    selo: 'Grátis',
    resumo: 'Não precisa de cartão. O Google dá uma cota por dia.',
    passos: [
      'Entre no Google AI Studio com a sua conta Google.',
      'Clique em Get API key › Create API key (se pedir, crie um projeto).',
      'Copie a chave e cole aqui embaixo.',
    ],
    link: 'https://aistudio.google.com/app/apikey',
    rotuloLink: 'Abrir o Google AI Studio ↗',
    nota: 'No grátis, o Google pode usar as conversas pra melhorar os produtos dele.',
  },
  anthropic: {
    nome: 'Claude',
    selo: 'Pago',
    resumo: 'O mesmo modelo da Kora, pago na sua conta da Anthropic.',
    passos: [
      'Crie uma conta (ou entre na sua) no console da Anthropic.',
      'Em Billing, compre um crédito pequeno (a partir de US$ 5).',
      'Em API keys, crie uma chave sem validade, copie e cole aqui embaixo.',
    ],
    link: 'https://console.anthropic.com/settings/keys',
    rotuloLink: 'Abrir o console da Anthropic ↗',
    nota: 'É o mesmo modelo que a Kora usa (Claude Haiku 5.5).',
  },
};

function FormChave({ aoFechar, aoGuardar }: { aoFechar: () => void; aoGuardar: () => void }) {
  const [provedor, setProvedor] = useState<NovoProvedor>('gemini');
  const [nome, setNome] = useState('');
  const [chave, setChave] = useState('');
  const acao = useAcao();
  const id = useId();
  const p = PROVEDORES[provedor];

  const testar = async () => {
    if (!podeTestarChave(chave, nome)) return;
    const ok = await acao.rodar(() => guardarChave(corpoDaChave(chave, nome, provedor)));
    if (ok) {
      setChave('');
      setNome('');
      aoGuardar();
    }
  };

  return (
    <div class="ia-chave-form" data-guia="ia.chave-form">
      <fieldset class="ia-provedores">
        <legend>De onde é a chave?</legend>
        {(Object.keys(PROVEDORES) as NovoProvedor[]).map((k) => {
          const x = PROVEDORES[k];
          return (
            <label key={k} class={k === provedor ? 'ia-provedor escolhido' : 'ia-provedor'}>
              <input
                type="radio"
                name={`${id}-provedor`}
                value={k}
                checked={k === provedor}
                onChange={() => setProvedor(k)}
              />
              <span class="ia-provedor-nome">
                {x.nome} <span class="ia-selo">{x.selo}</span>
              </span>
              <span class="ia-provedor-resumo">{x.resumo}</span>
            </label>
          );
        })}
      </fieldset>
      <p class="ia-nota">
        Qualquer uma das duas responde igual: as mesmas instruções e o mesmo jeito de usar os dados
        da loja.
      </p>
      <ol class="ia-passos">
        {p.passos.map((s) => (
          <li key={s}>{s}</li>
        ))}
      </ol>
      <a href={p.link} target="_blank" rel="noreferrer">
        {p.rotuloLink}
      </a>
      <p class="ia-nota">{p.nota}</p>
      <CampoLinha rotulo="Nome (opcional)" para={`${id}-nome`}>
        <input
          id={`${id}-nome`}
          type="text"
          maxLength={MAX_NOME_CHAVE}
          value={nome}
          onInput={(e) => setNome(e.currentTarget.value)}
        />
      </CampoLinha>
      <CampoLinha rotulo={`Cole a chave do ${p.nome} aqui`} para={`${id}-chave`}>
        <input
          id={`${id}-chave`}
          type="password"
          autoComplete="off"
          spellcheck={false}
          placeholder={`Cole a chave do ${p.nome} aqui`}
          value={chave}
          onInput={(e) => setChave(e.currentTarget.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') void testar();
          }}
        />
      </CampoLinha>
      <LinhaStatus erro={acao.erro} />
      <div class="ia-acoes">
        <button
          type="button"
          class="botao"
          onClick={() => {
            setChave('');
            aoFechar();
          }}
        >
          Cancelar
        </button>
        <button
          type="button"
          class="botao botao-primario"
          disabled={acao.ocupado || !podeTestarChave(chave, nome)}
          aria-busy={acao.ocupado}
          onClick={() => void testar()}
        >
          {acao.ocupado ? 'Testando…' : 'Testar e guardar'}
        </button>
      </div>
    </div>
  );
}

/** The account's keys, with the note of the place that shows them. */
export function Chaves({ nota }: { nota: string }) {
  const dados = useConsulta(consultaChavesIa, []);
  const acao = useAcao();
  const [formAberto, setFormAberto] = useState(false);
  const k = dados.dados;
  const cheio = k !== undefined && k.lista.length >= k.limite;

  const recarregar = () => {
    invalidarConsulta(consultaChavesIa);
    void dados.recarregar();
  };

  return (
    <div class="ia-chaves" data-guia="ia.chaves">
      <p class="ia-nota">{nota}</p>
      {k === undefined ? (
        dados.erro ? (
          <FalhaCarregar detalhe={dados.erro} aoTentar={() => void dados.recarregar()} />
        ) : (
          <Carregando />
        )
      ) : (
        <>
          <ul class="ia-lista">
            {k.lista.map((c) => (
              <li key={c.id} class="ia-linha">
                <span class="ia-linha-texto">
                  <span>{linhaChave(c)}</span>
                  <span class="ia-linha-detalhe">{statusChave(c)}</span>
                </span>
                {k.pode_remover ? (
                  <button
                    type="button"
                    class="botao botao-texto"
                    disabled={acao.ocupado}
                    aria-label={`tirar ${linhaChave(c)}`}
                    onClick={() =>
                      void acao.rodar(async () => {
                        await tirarChave(c.id);
                        recarregar();
                      }, 'Chave tirada.')
                    }
                  >
                    tirar
                  </button>
                ) : null}
              </li>
            ))}
          </ul>
          <div class="ia-acoes">
            <button
              type="button"
              class="botao"
              disabled={cheio || formAberto}
              onClick={() => {
                acao.limpar();
                setFormAberto(true);
              }}
            >
              + Chave
            </button>
            <span class="ia-contagem">{`${k.lista.length} de ${k.limite}`}</span>
          </div>
        </>
      )}
      {formAberto ? (
        <FormChave
          aoFechar={() => setFormAberto(false)}
          aoGuardar={() => {
            setFormAberto(false);
            void acao.rodar(() => Promise.resolve(recarregar()), 'Chave testada e guardada.');
          }}
        />
      ) : null}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </div>
  );
}
