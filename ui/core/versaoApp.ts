import { useEffect, useState } from 'preact/hooks';
import { comandoHost } from './api';
import type { ConfigApp } from './tipos';

/** The running version from the host's `config_app`; empty while unknown. */
export function useVersaoApp(): string {
  const [versao, setVersao] = useState('');
  useEffect(() => {
    let vivo = true;
    comandoHost<ConfigApp>('config_app')
      .then((c) => {
        if (vivo && c && typeof c.versao === 'string') setVersao(c.versao);
      })
      .catch(() => undefined);
    return () => {
      vivo = false;
    };
  }, []);
  return versao;
}
