import { useEffect } from 'preact/hooks';
import { ouvirHost } from '../../core';
import { useIntervalo } from '../../kit/tempo';
import { INTERVALO_VERIFICACAO_MS, type Atualizacao } from './estado';
import { atualizacao } from './instancia';

/**
 * Update checks while the page lives: at once, every 15 minutes, and whenever the
 * window gains focus or becomes visible (the state drops checks within a minute).
 * Also feeds the download progress events to the banner.
 */
export function useVerificacoesAtualizacao(fonte: Atualizacao = atualizacao): void {
  useEffect(() => {
    void fonte.verificar();
    const aoFocar = () => void fonte.verificar();
    const aoMostrar = () => {
      if (document.visibilityState === 'visible') void fonte.verificar();
    };
    window.addEventListener('focus', aoFocar);
    document.addEventListener('visibilitychange', aoMostrar);
    const parar = ouvirHost('atualizacao-progresso', (p) => fonte.aoProgresso(p));
    return () => {
      window.removeEventListener('focus', aoFocar);
      document.removeEventListener('visibilitychange', aoMostrar);
      parar();
    };
  }, [fonte]);
  useIntervalo(() => void fonte.verificar(), INTERVALO_VERIFICACAO_MS);
}
