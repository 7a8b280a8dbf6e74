/**
 * The automations' channel field: the server's text channels (the editor's one
 * text-like rule), the service's note above the list, and a plain sentence when
 * the bot has not seen any text channel yet.
 */
import { useConsulta } from '../../core';
import { consultaCanaisTexto } from './consultas';

interface Props {
  assinatura: string;
  valor: string | null;
  aoMudar: (id: string | null) => void;
  rotulo: string;
  id?: string;
}

export function SeletorCanalTexto({ assinatura, valor, aoMudar, rotulo, id }: Props) {
  const { dados } = useConsulta(consultaCanaisTexto, [assinatura]);
  const atual = valor ?? '';
  return (
    <div class="canal-automacao">
      {dados?.aviso ? <p class="canal-automacao-aviso">{dados.aviso}</p> : null}
      {dados && dados.canais.length === 0 ? (
        <p class="canal-automacao-vazio">O bot ainda não viu canais de texto nesse servidor.</p>
      ) : (
        <select
          id={id}
          aria-label={rotulo}
          value={atual}
          onChange={(e) => aoMudar(e.currentTarget.value === '' ? null : e.currentTarget.value)}
        >
          <option value="">Selecione um canal</option>
          {(dados?.canais ?? []).map((c) => (
            <option key={c.id} value={c.id}>{`#${c.nome}`}</option>
          ))}
          {atual === '' || (dados?.canais ?? []).some((c) => c.id === atual) ? null : (
            <option value={atual}>{`canal ${atual}`}</option>
          )}
        </select>
      )}
    </div>
  );
}
