/** Support visits to a bot, as lines of the notice above its pages. */
import { diaMes, hora, lerData } from '../../kit/formato';
import { membros, objeto } from '../../kit/json';

export interface AcessoSuporte {
  id: string;
  quem: string;
  texto: string;
  em: string | number | null;
}

/** The `acessos` of the answer, newest first as served; malformed items are dropped. */
export function lerAcessos(valor: unknown): AcessoSuporte[] {
  const lista = membros(valor).acessos;
  if (!Array.isArray(lista)) return [];
  const acessos: AcessoSuporte[] = [];
  for (const item of lista) {
    const registro = objeto(item);
    if (!registro) continue;
    const { id, quem, texto, em } = registro;
    if (typeof id !== 'string' && typeof id !== 'number') continue;
    acessos.push({
      id: String(id),
      quem: typeof quem === 'string' ? quem : '',
      texto: typeof texto === 'string' ? texto : '',
      em: typeof em === 'string' || typeof em === 'number' ? em : null,
    });
  }
  return acessos;
}

/** "{dd/mm} às {hh:mm}" in local time; a timestamp without a zone is UTC. */
export function quandoAcesso(em: AcessoSuporte['em']): string {
  const d = lerData(em);
  return d ? `${diaMes(d)} às ${hora(d)}` : '';
}

export interface AvisoAcessos {
  /** The newest id, stored by "Entendi". */
  maisNovo: string;
  linhas: string[];
  /** Accesses beyond the three shown. */
  mais: number;
}

/** What the notice shows, or null when there is nothing new since `visto`. */
export function avisoDeAcessos(
  acessos: AcessoSuporte[],
  visto: string | null,
): AvisoAcessos | null {
  const primeiro = acessos[0];
  if (!primeiro || primeiro.id === visto) return null;
  return {
    maisNovo: primeiro.id,
    linhas: acessos.slice(0, 3).map((a) => `${a.quem} ${a.texto} — ${quandoAcesso(a.em)}`),
    mais: Math.max(0, acessos.length - 3),
  };
}
