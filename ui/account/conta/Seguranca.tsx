import { useEffect, useRef, useState } from 'preact/hooks';
import { api, comandoHost } from '../../core';
import { useAcao } from '../../kit/acao';
import { CampoLinha } from '../../kit/CampoLinha';
import { LinhaStatus } from '../../kit/LinhaStatus';
import { Secao } from '../../kit/Secao';
import { DialogoNovidades } from './Novidades';
import { usePalavrasPlataforma, useVersaoApp } from '../../core';

interface Props {
  sair: () => void;
}

// Pages of the service's site, opened in the browser.
const PAGINAS_LEGAIS = [
  { rotulo: 'Termos de Uso', caminho: '/termos', guia: 'abrir-termos' },
  { rotulo: 'Política de Privacidade', caminho: '/privacidade', guia: 'abrir-privacidade' },
] as const;

/**
 * Sessions and "Sobre". The pending "Sair de todos" confirmation is this tab's own
 * state, so leaving the tab drops it.
 */
export function Seguranca({ sair }: Props) {
  const sessoes = useAcao();
  const links = useAcao();
  const [confirmando, setConfirmando] = useState(false);
  const [novidades, setNovidades] = useState(false);
  const versao = useVersaoApp();
  const cancelar = useRef<HTMLButtonElement>(null);
  // The armed pair replaces the button that had the focus: the safe one takes it.
  useEffect(() => {
    if (confirmando) cancelar.current?.focus();
  }, [confirmando]);
  const palavras = usePalavrasPlataforma();

  const sairDeTodos = async () => {
    const ok = await sessoes.rodar(() => api('POST', '/auth/logout'));
    setConfirmando(false);
    if (ok) sair();
  };

  const abrir = (caminho: string) => {
    void links.rodar(() => comandoHost('abrir_no_navegador', { caminho }));
  };

  return (
    <div class="conta-seguranca" data-guia="conta-seguranca">
      <Secao rotulo="Sessões" guia="secao-sessoes">
        <CampoLinha rotulo="Sair deste computador" dica={palavras.dicaSairDeste}>
          <button type="button" class="botao" data-guia="sair-deste" onClick={sair}>
            Sair
          </button>
        </CampoLinha>
        <CampoLinha
          rotulo="Sair de todos os aparelhos"
          dica="Derruba o login no site, neste app e em qualquer outro PC. Use se achar que alguém entrou na sua conta."
        >
          <div
            class="conta-sair-todos"
            onKeyDown={(e) => {
              // Escape takes the armed confirmation back, and nothing else.
              if (e.key === 'Escape' && confirmando && !sessoes.ocupado) {
                e.preventDefault();
                e.stopPropagation();
                setConfirmando(false);
              }
            }}
          >
            {/* The outcome (a cancelled code, say) stands beside the button it answers. */}
            <LinhaStatus
              erro={sessoes.erro}
              sucesso={sessoes.sucesso}
              classe="conta-status-linha"
            />
            {confirmando ? (
              <>
                <button
                  ref={cancelar}
                  type="button"
                  class="botao"
                  data-guia="cancelar-sair-todos"
                  disabled={sessoes.ocupado}
                  onClick={() => setConfirmando(false)}
                >
                  Cancelar
                </button>
                <button
                  type="button"
                  class="botao botao-perigo"
                  data-guia="confirmar-sair-todos"
                  disabled={sessoes.ocupado}
                  onClick={() => void sairDeTodos()}
                >
                  Confirmar
                </button>
              </>
            ) : (
              <button
                type="button"
                class="botao"
                data-guia="sair-de-todos"
                disabled={sessoes.ocupado}
                onClick={() => {
                  sessoes.limpar();
                  setConfirmando(true);
                }}
              >
                Sair de todos
              </button>
            )}
          </div>
        </CampoLinha>
      </Secao>
      <Secao rotulo="Sobre" guia="secao-sobre">
        <CampoLinha rotulo="Versão do app">
          <span class="conta-versao selecionavel" data-guia="versao-app">
            {versao || 'teste'}
          </span>
        </CampoLinha>
        <CampoLinha rotulo="Novidades">
          <button
            type="button"
            class="botao botao-texto"
            data-guia="ver-novidades"
            onClick={() => setNovidades(true)}
          >
            ver →
          </button>
        </CampoLinha>
        {PAGINAS_LEGAIS.map(({ rotulo, caminho, guia }) => (
          <CampoLinha key={caminho} rotulo={rotulo}>
            <button
              type="button"
              class="botao botao-texto"
              data-guia={guia}
              onClick={() => abrir(caminho)}
            >
              abrir ↗
            </button>
          </CampoLinha>
        ))}
      </Secao>
      <LinhaStatus erro={links.erro} classe="conta-status" />
      {novidades ? <DialogoNovidades aoFechar={() => setNovidades(false)} /> : null}
    </div>
  );
}
