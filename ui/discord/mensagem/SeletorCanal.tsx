/**
 * Channel picker of every Discord screen: the server's text-like channels (or
 * its categories); a numeric input once the list loaded without any of them.
 */
import { useBotAtual, useConsulta } from '../../core';
import { consultaCanais } from './consultas';
import { canalDeTexto, ehCategoria, type Canal } from './servidor';

export type TipoCanal = 'texto' | 'categoria';

/** How a channel is named outside pickers: "#nome", "canal {id}", or "desligado". */
export function nomeCanal(
  id: string | null | undefined,
  canais: readonly Canal[] | undefined,
): string {
  if (!id) return 'desligado';
  const c = canais?.find((x) => x.id === id);
  return c ? `#${c.nome}` : `canal ${id}`;
}

/** The channel list of the bot on screen (or the given one), for previews that name a channel. */
export function useCanais(assinatura?: string | null): Canal[] | undefined {
  const bot = useBotAtual();
  const sub = assinatura === undefined ? (bot?.assinatura ?? null) : assinatura;
  return useConsulta(consultaCanais, sub === null ? null : [sub]).dados;
}

interface Props {
  valor: string;
  aoMudar: (id: string) => void;
  /** Accessible name. */
  rotulo: string;
  tipo?: TipoCanal;
  /** Text of the empty choice. */
  vazio?: string;
  assinatura?: string | null;
  id?: string;
}

export function SeletorCanal({
  valor,
  aoMudar,
  rotulo,
  tipo = 'texto',
  vazio = 'Nenhum (desligado)',
  assinatura,
  id,
}: Props) {
  const canais = useCanais(assinatura);
  const aceito = tipo === 'categoria' ? ehCategoria : canalDeTexto;
  const lista = (canais ?? []).filter((c) => aceito(c.tipo));

  if (canais !== undefined && lista.length === 0) {
    return (
      <div class="seletor-manual">
        <input
          id={id}
          type="text"
          inputMode="numeric"
          aria-label={rotulo}
          placeholder={tipo === 'categoria' ? 'ID da categoria' : 'ID do canal'}
          value={valor}
          onInput={(e) => {
            const so = e.currentTarget.value.replace(/\D/g, '');
            e.currentTarget.value = so;
            aoMudar(so);
          }}
        />
        <p class="seletor-nota">
          {`Ligue o bot pra escolher pela lista ${tipo === 'categoria' ? 'de categorias' : 'de canais'}.`}
        </p>
      </div>
    );
  }

  const conhecido = valor === '' || lista.some((c) => c.id === valor);
  return (
    <select
      id={id}
      aria-label={rotulo}
      value={valor}
      onChange={(e) => aoMudar(e.currentTarget.value)}
    >
      <option value="">{vazio}</option>
      {lista.map((c) => (
        <option key={c.id} value={c.id}>{`#${c.nome}`}</option>
      ))}
      {conhecido ? null : <option value={valor}>{`canal ${valor}`}</option>}
    </select>
  );
}
