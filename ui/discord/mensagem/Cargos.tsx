/**
 * Role picker and role adder: the server's roles without managed ones and
 * @everyone, highest first; digit inputs once the list loaded empty.
 */
import { useState } from 'preact/hooks';
import { useBotAtual, useConsulta } from '../../core';
import { idDiscordValido } from '../../kit';
import { consultaCargos } from './consultas';
import { cargosEscolhiveis, type Cargo } from './servidor';

function useCargos(assinatura?: string | null): Cargo[] | undefined {
  const bot = useBotAtual();
  const sub = assinatura === undefined ? (bot?.assinatura ?? null) : assinatura;
  const dados = useConsulta(consultaCargos, sub === null ? null : [sub]).dados;
  return dados === undefined ? undefined : cargosEscolhiveis(dados);
}

const soDigitos = (t: string) => t.replace(/\D/g, '');

interface PropsSeletor {
  valor: string;
  /** Reports the id and the role's name ("" when unknown). */
  aoMudar: (id: string, nome: string) => void;
  rotulo: string;
  vazio?: string;
  assinatura?: string | null;
  id?: string;
}

export function SeletorCargo({
  valor,
  aoMudar,
  rotulo,
  vazio = 'Escolha um cargo',
  assinatura,
  id,
}: PropsSeletor) {
  const cargos = useCargos(assinatura);
  if (cargos !== undefined && cargos.length === 0) {
    return (
      <input
        id={id}
        type="text"
        inputMode="numeric"
        aria-label={rotulo}
        placeholder="ID do cargo"
        value={valor}
        onInput={(e) => {
          const so = soDigitos(e.currentTarget.value);
          e.currentTarget.value = so;
          aoMudar(so, '');
        }}
      />
    );
  }
  const lista = cargos ?? [];
  const conhecido = valor === '' || lista.some((c) => c.id === valor);
  return (
    <select
      id={id}
      aria-label={rotulo}
      value={valor}
      onChange={(e) => {
        const v = e.currentTarget.value;
        aoMudar(v, lista.find((c) => c.id === v)?.nome ?? '');
      }}
    >
      <option value="">{vazio}</option>
      {lista.map((c) => (
        <option key={c.id} value={c.id}>{`@${c.nome}`}</option>
      ))}
      {conhecido ? null : <option value={valor}>{`cargo ${valor}`}</option>}
    </select>
  );
}

interface PropsAdicionar {
  escolhidos: readonly string[];
  aoAdicionar: (id: string, nome: string) => void;
  rotulo: string;
  primeiro?: string;
  assinatura?: string | null;
}

export function AdicionarCargo({
  escolhidos,
  aoAdicionar,
  rotulo,
  primeiro = '+ cargo',
  assinatura,
}: PropsAdicionar) {
  const cargos = useCargos(assinatura);
  const [digitado, setDigitado] = useState('');

  if (cargos !== undefined && cargos.length === 0) {
    const aceito = idDiscordValido(digitado) && !escolhidos.includes(digitado);
    const adicionar = () => {
      if (!aceito) return;
      aoAdicionar(digitado, '');
      setDigitado('');
    };
    return (
      <div class="adicionar-cargo">
        <input
          type="text"
          inputMode="numeric"
          aria-label={rotulo}
          placeholder="ID do cargo"
          maxLength={20}
          value={digitado}
          onInput={(e) => {
            const so = soDigitos(e.currentTarget.value).slice(0, 20);
            e.currentTarget.value = so;
            setDigitado(so);
          }}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              adicionar();
            }
          }}
        />
        <button type="button" class="botao" disabled={!aceito} onClick={adicionar}>
          Adicionar
        </button>
      </div>
    );
  }

  const livres = (cargos ?? []).filter((c) => !escolhidos.includes(c.id));
  return (
    <select
      aria-label={rotulo}
      value=""
      onChange={(e) => {
        const v = e.currentTarget.value;
        const c = livres.find((x) => x.id === v);
        e.currentTarget.value = '';
        if (c) aoAdicionar(c.id, c.nome);
      }}
    >
      <option value="">{primeiro}</option>
      {livres.map((c) => (
        <option key={c.id} value={c.id}>{`@${c.nome}`}</option>
      ))}
    </select>
  );
}
