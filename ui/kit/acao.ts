import { useCallback, useRef, useState } from 'preact/hooks';
import { mensagemDeErro } from './erro';
import { useTemporizador } from './tempo';

/** How long a success text stays in the status line. */
export const DURACAO_SUCESSO_MS = 3500;

export interface Acao {
  ocupado: boolean;
  erro: string | null;
  sucesso: string | null;
  /**
   * Runs one action: busy while it runs, previous texts cleared; on success shows
   * `textoSucesso` (if any) for 3.5 s, on failure the error's message. Resolves to
   * whether it succeeded. A call while another runs is ignored (resolves false).
   */
  rodar(acao: () => Promise<unknown>, textoSucesso?: string): Promise<boolean>;
  /** Sets a failure text without running anything (e.g. a form check). */
  falhar(texto: string): void;
  /** Clears both texts. */
  limpar(): void;
}

/** The action runner of a screen: busy flag, error text and success text. */
export function useAcao(): Acao {
  const [ocupado, setOcupado] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const [sucesso, setSucesso] = useState<string | null>(null);
  const rodando = useRef(false);
  const temporizador = useTemporizador();
  const cancelarSucesso = useRef<(() => void) | null>(null);

  const limpar = useCallback(() => {
    cancelarSucesso.current?.();
    cancelarSucesso.current = null;
    setErro(null);
    setSucesso(null);
  }, []);

  const falhar = useCallback(
    (texto: string) => {
      limpar();
      setErro(texto);
    },
    [limpar],
  );

  const rodar = useCallback(
    async (acao: () => Promise<unknown>, textoSucesso?: string): Promise<boolean> => {
      if (rodando.current) return false;
      rodando.current = true;
      limpar();
      setOcupado(true);
      try {
        await acao();
        if (textoSucesso) {
          setSucesso(textoSucesso);
          cancelarSucesso.current = temporizador.agendar(() => {
            cancelarSucesso.current = null;
            setSucesso(null);
          }, DURACAO_SUCESSO_MS);
        }
        return true;
      } catch (e) {
        setErro(mensagemDeErro(e));
        return false;
      } finally {
        rodando.current = false;
        setOcupado(false);
      }
    },
    [limpar, temporizador],
  );

  return { ocupado, erro, sucesso, rodar, falhar, limpar };
}
