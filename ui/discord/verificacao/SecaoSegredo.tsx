import { useEffect, useState } from 'preact/hooks';
import { ehDono, geracao, vigente, type PropsPagina } from '../../core';
import { CampoLinha, LinhaStatus, Secao, useAcao } from '../../kit';
import { useCopiaVerificacao } from './copia';
import { salvarVerificacao } from './salvar';
import { useCopiar } from './useCopiar';

const MASCARA = '•'.repeat(32);

/**
 * The OAuth2 secret on the credentials page. The typed secret lives only in this
 * component's state: it is cleared on success, "Cancelar" and unmount, and never
 * reaches the data cache, logs or error texts.
 */
export function SecaoSegredo({ assinatura: registro }: PropsPagina) {
  const assinatura = registro.assinatura.id;
  const c = useCopiaVerificacao(assinatura);
  const acao = useAcao();
  const [segredo, setSegredo] = useState('');
  const [trocando, setTrocando] = useState(false);
  const retorno = useCopiar(1800);
  const dono = ehDono(registro);
  const s = c.servico;
  useEffect(() => () => setSegredo(''), []);
  if (!s) return null;
  const configurado = s.client_secret_configurado === true;
  const tamanho = segredo.trim().length;
  const pedindo = !configurado || trocando;

  const salvar = () => {
    const g = geracao();
    const valor = segredo;
    void acao
      .rodar(async () => {
        try {
          // From the service's copy, not the shared working copy.
          c.salvo(await salvarVerificacao(assinatura, s, valor));
        } catch {
          // The service's message may echo what was sent; say it plainly instead.
          throw new Error('Não deu pra salvar o Client Secret. Confira e tente de novo.');
        }
      }, 'Client Secret salvo.')
      .then((ok) => {
        if (ok && vigente(g)) {
          setSegredo('');
          setTrocando(false);
        }
      });
  };

  return (
    <Secao
      rotulo="Verificação (OAuth2)"
      descricao="A segunda chave da mesma aplicação do Discord. Só a verificação usa. Não é o token do bot."
      guia="secao-oauth2"
    >
      <CampoLinha rotulo="Endereço de retorno">
        <input
          class="campo"
          readOnly
          aria-label="Endereço de retorno"
          value={typeof s.callback_url === 'string' ? s.callback_url : ''}
        />
        <button
          type="button"
          class="botao"
          onClick={() =>
            void retorno.copiar(typeof s.callback_url === 'string' ? s.callback_url : '')
          }
        >
          {retorno.copiado ? 'Copiado ✓' : 'Copiar'}
        </button>
      </CampoLinha>
      <CampoLinha rotulo="Client Secret" para="vf-segredo">
        {!dono ? (
          <p>
            {configurado ? 'Configurado. Só o dono do bot troca.' : 'Falta. Só o dono do bot cola.'}
          </p>
        ) : pedindo ? (
          <>
            <input
              id="vf-segredo"
              class="campo"
              type="password"
              autoComplete="off"
              placeholder="Cole o Client Secret aqui"
              value={segredo}
              onInput={(e) => setSegredo(e.currentTarget.value)}
            />
            <button
              type="button"
              class="botao botao-primario"
              disabled={tamanho < 20 || acao.ocupado}
              onClick={salvar}
            >
              Salvar
            </button>
            {trocando ? (
              <button
                type="button"
                class="botao"
                onClick={() => {
                  setSegredo('');
                  setTrocando(false);
                }}
              >
                Cancelar
              </button>
            ) : null}
          </>
        ) : (
          <>
            <span class="vf-mascara" aria-label="Client Secret guardado">
              {MASCARA}
            </span>
            <button type="button" class="botao" onClick={() => setTrocando(true)}>
              Trocar
            </button>
          </>
        )}
      </CampoLinha>
      {dono && configurado && !trocando ? (
        <p class="dica">Client Secret configurado. Ele nunca é mostrado de volta.</p>
      ) : null}
      {dono && tamanho > 0 && tamanho < 20 ? (
        <p class="dica">Muito curto pra ser o Client Secret.</p>
      ) : null}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
      <h3 class="vf-subtitulo">Onde pegar</h3>
      <ol class="vf-passos">
        <li>
          Abra o{' '}
          <a href="https://discord.com/developers/applications" target="_blank" rel="noreferrer">
            Developer Portal
          </a>{' '}
          e escolha o mesmo bot do token.
        </li>
        <li>Clique em “OAuth2” no menu da esquerda.</li>
        <li>
          Em “Redirects”, clique em “Add Redirect”, cole o endereço de retorno e clique em “Save
          Changes”.
        </li>
        <li>Em “Client Secret”, clique em “Reset Secret”, confirme e clique em “Copy”.</li>
        <li>Cole aqui em “Client Secret” e salve.</li>
      </ol>
    </Secao>
  );
}
