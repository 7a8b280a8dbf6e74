import { useState } from 'preact/hooks';
import { api, ehDono, type PropsPagina } from '../../core';
import { LinhaStatus, Secao, useAcao } from '../../kit';
import { caminhoBot } from './consultas';
import { idDiscordValido, soDigitos } from './regras';
import './identidade.css';

/** Transfer and delete (owner only); both end on the bot list. */
export function ZonaDeRisco({ assinatura: registro, recarregar, navegar }: PropsPagina) {
  const id = registro.assinatura.id;
  const acao = useAcao();
  const [transferindo, setTransferindo] = useState(false);
  const [novoDono, setNovoDono] = useState('');
  const [confirmando, setConfirmando] = useState(false);
  const [excluindo, setExcluindo] = useState(false);
  if (!ehDono(registro)) return null;

  const terminar = async (fazer: () => Promise<unknown>, sucesso: string) => {
    const ok = await acao.rodar(async () => {
      await fazer();
      await recarregar();
    }, sucesso);
    if (ok) navegar({ tela: 'dozi' });
  };

  const fecharTransferencia = () => {
    setTransferindo(false);
    setConfirmando(false);
    setNovoDono('');
  };

  return (
    <Secao rotulo="Zona de risco" guia="secao-zona-risco">
      <div class="identidade-risco">
        <div>
          <strong>Transferir propriedade</strong>
          <p class="dica">
            Passa o bot pra outra conta e você deixa de ser o dono. A pessoa precisa já ter entrado
            na Kora.
          </p>
          {transferindo ? (
            <div class="identidade-acoes">
              <input
                class="campo"
                inputMode="numeric"
                aria-label="ID do Discord do novo dono"
                placeholder="ID do Discord do novo dono"
                value={novoDono}
                onInput={(e) => {
                  const limpo = soDigitos(e.currentTarget.value);
                  e.currentTarget.value = limpo;
                  setNovoDono(limpo);
                  // A different id needs a new confirmation.
                  setConfirmando(false);
                }}
              />
              {confirmando ? (
                <button
                  type="button"
                  class="botao botao-perigo"
                  disabled={acao.ocupado}
                  aria-busy={acao.ocupado}
                  onClick={() =>
                    void terminar(
                      () =>
                        api(
                          'POST',
                          caminhoBot(id, 'transferir'),
                          { discord_id_novo_dono: novoDono },
                          undefined,
                          `transferir:${novoDono}`,
                        ),
                      'Bot transferido.',
                    )
                  }
                >
                  {acao.ocupado ? 'Transferindo…' : 'Confirmar transferência'}
                </button>
              ) : (
                <button
                  type="button"
                  class="botao botao-perigo"
                  disabled={!idDiscordValido(novoDono)}
                  onClick={() => setConfirmando(true)}
                >
                  Transferir
                </button>
              )}
              <button
                type="button"
                class="botao"
                disabled={acao.ocupado}
                onClick={fecharTransferencia}
              >
                Cancelar
              </button>
            </div>
          ) : (
            <button type="button" class="botao" onClick={() => setTransferindo(true)}>
              Transferir
            </button>
          )}
        </div>
        <div>
          <strong>Excluir aplicação</strong>
          <p class="dica">
            Cancela a assinatura, desliga o bot e apaga as configurações. Uma cópia fica guardada
            por 30 dias.
          </p>
          {excluindo ? (
            <div class="identidade-acoes">
              <button
                type="button"
                class="botao botao-perigo"
                disabled={acao.ocupado}
                aria-busy={acao.ocupado}
                onClick={() =>
                  void terminar(() => api('POST', caminhoBot(id, 'excluir')), 'Aplicação excluída.')
                }
              >
                {acao.ocupado ? 'Excluindo…' : 'Excluir de vez'}
              </button>
              <button
                type="button"
                class="botao"
                disabled={acao.ocupado}
                onClick={() => setExcluindo(false)}
              >
                Cancelar
              </button>
            </div>
          ) : (
            <button type="button" class="botao botao-perigo" onClick={() => setExcluindo(true)}>
              Excluir
            </button>
          )}
        </div>
      </div>
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </Secao>
  );
}
